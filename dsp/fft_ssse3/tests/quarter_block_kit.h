// The tables of the quarter-block kit for tests: a column-2 plan of order m
// (twiddles and bit-reversal table of the n-point sub-transforms) and the
// last-stage records of the column-2/3 SimdTwiddleRecord table of order
// m + 3 (the final radix-8 stage of the N = 8n transform), built from the
// column's own builder.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/core/fft_complex_column.h"
#include "dsp/core/fft_tables.h"
#include "dsp/core/tests/fft_reference.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/dsp.h"
#include "dsp/fft_sse3/fft_table_builders.h"
#include "dsp/fft_sse3/tests/interleaved_signal.h"

class KitTables {
 public:
  explicit KitTables(int32_t m) : n_(int64_t{1} << m) {
    EXPECT_EQ(column2::ComplexFft::ComplexFftCreate(&plan_, m, FftScaleNone, 0), StatusOk);
    const int32_t order = m + 3;
    const int64_t big = int64_t{1} << order;
    const float* sine = column0::SineTable1024;
    if (order > 10) {
      sine_.resize(size_t(big / 4 + 8));
      column0::BuildSineTable(order, sine_.data());
      sine = sine_.data();
    }
    table_.resize(size_t(2 * big + 8));
    float* start = Aligned(table_.data());
    ColumnTableBuilders<column2::Column>::BuildSimdTwiddles(order, sine, order > 10 ? order : 10,
                                                            start);
    final_ = start + (8 * n_ - 32) / 4;
  }
  ~KitTables() { ComplexFftDestroy(plan_); }
  KitTables(const KitTables&) = delete;
  KitTables& operator=(const KitTables&) = delete;

  int64_t n() const { return n_; }
  const float* Twiddles() const { return plan_->twiddles; }
  const int32_t* Reverse() const { return plan_->bitReverseTable; }
  const float* Final() const { return final_; }

 private:
  static float* Aligned(float* p) {
    return reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(p) + 31) & ~uintptr_t{31});
  }
  int64_t n_;
  FftPlanRecord* plan_ = nullptr;
  std::vector<float> sine_, table_;
  float* final_ = nullptr;
};
