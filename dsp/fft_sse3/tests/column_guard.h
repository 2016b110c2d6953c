// The code of column 1 is built for processors with SSE3, that of columns 2
// and 3 for SSSE3: their tests skip, saying so, on processors without.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

inline bool ColumnRunsHere(int32_t column) {
  if (column >= 2) return __builtin_cpu_supports("ssse3");
  if (column == 1) return __builtin_cpu_supports("sse3");
  return true;
}

#define SKIP_UNLESS_COLUMN_RUNS(column)                                                   \
  if (!ColumnRunsHere(column)) {                                                          \
    GTEST_SKIP() << "column " << (column) << "'s code needs an instruction set this "     \
                 << "processor lacks";                                                    \
  }
