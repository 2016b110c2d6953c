// The dispatch index set to one column for a benchmark run and set back to
// column 0 when the run ends. A column whose instruction set the processor
// lacks is not chosen: the run is skipped with a message instead.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "dsp/dsp.h"

class ChosenColumn {
 public:
  ChosenColumn(benchmark::State& state, int32_t column) {
    if ((column == CpuVariantSse3 && !__builtin_cpu_supports("sse3")) ||
        (column >= CpuVariantSsse3 && !__builtin_cpu_supports("ssse3"))) {
      state.SkipWithError("the column's instruction set is missing");
      return;
    }
    CpuVariantIndex = column;
    chosen_ = true;
  }
  ~ChosenColumn() { CpuVariantIndex = CpuVariantGeneric; }
  ChosenColumn(const ChosenColumn&) = delete;
  ChosenColumn& operator=(const ChosenColumn&) = delete;

  bool Chosen() const { return chosen_; }

 private:
  bool chosen_ = false;
};
