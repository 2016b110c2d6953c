// The vector operations of the four columns side by side, so that one test
// runs over every column. Column 0 has no move, scaling or complex-multiply
// kernels of its own; those entries are null there.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "dsp/core/vector_ops.h"
#include "dsp/dsp.h"

struct ColumnOps {
  int32_t column;
  int32_t (*zeroFloats)(float*, int32_t);
  int32_t (*copyFloats)(const float*, float*, int32_t);
  int32_t (*moveFloats)(const float*, float*, int32_t);
  int32_t (*zeroBytesChecked)(void*, int64_t);
  int32_t (*scaleFloatsInPlace)(float, float*, int32_t);
  void* (*zeroBytes)(void*, int64_t);
  void* (*copyBytes)(const void*, void*, int64_t);
  void (*moveBytes)(const void*, void*, int64_t);
  int32_t (*scaleFloats)(const float*, float, float*, int32_t);
  void (*scaleFloatsInPlaceKernel)(float, float*, int32_t);
  void (*scaleFloatsKernel)(const float*, float, float*, int32_t);
  void (*mulComplexInPlace)(const float*, float*, uint32_t);
  void (*mulComplex)(const float*, const float*, float*, uint32_t);
};

#define COLUMN_FLOAT_OPS(ns)                                                          \
  ns::ZeroFloats, ns::CopyFloats, ns::MoveFloats, ns::ZeroBytesChecked,               \
      ns::ScaleFloatsInPlace, ns::ZeroBytes, ns::CopyBytes
#define COLUMN_SIMD_OPS(ns)                                                           \
  ns::MoveBytes, ns::ScaleFloats, ns::ScaleFloatsInPlaceKernel, ns::ScaleFloatsKernel, \
      ns::MulComplexInPlace, ns::MulComplex

inline const ColumnOps kColumns[] = {
    {0, COLUMN_FLOAT_OPS(column0), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {1, COLUMN_FLOAT_OPS(column1), COLUMN_SIMD_OPS(column1)},
    {2, COLUMN_FLOAT_OPS(column2), COLUMN_SIMD_OPS(column2)},
    {3, COLUMN_FLOAT_OPS(column3), COLUMN_SIMD_OPS(column3)},
};

#undef COLUMN_FLOAT_OPS
#undef COLUMN_SIMD_OPS

// Columns 1 to 3, which have the move, scaling and complex-multiply kernels.
inline const ColumnOps* const kSimdColumnsBegin = kColumns + 1;
inline const ColumnOps* const kSimdColumnsEnd = kColumns + 4;

inline void PrintTo(const ColumnOps& ops, std::ostream* os) { *os << "column " << ops.column; }

inline std::string ColumnName(const testing::TestParamInfo<ColumnOps>& info) {
  return "Column" + std::to_string(info.param.column);
}
