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
  void (*moveBytes)(const void*, void*, int64_t) = nullptr;
  int32_t (*scaleFloats)(const float*, float, float*, int32_t) = nullptr;
  void (*scaleFloatsInPlaceKernel)(float, float*, int32_t) = nullptr;
  void (*scaleFloatsKernel)(const float*, float, float*, int32_t) = nullptr;
  void (*mulComplexInPlace)(const float*, float*, uint32_t) = nullptr;
  void (*mulComplex)(const float*, const float*, float*, uint32_t) = nullptr;
};

template <typename Column>
ColumnOps OpsOf() {
  using V = VectorOps<Column>;
  ColumnOps ops{Column::kIndex, V::ZeroFloats, V::CopyFloats, V::MoveFloats, V::ZeroBytesChecked,
                V::ScaleFloatsInPlace, V::ZeroBytes, V::CopyBytes};
  if constexpr (Column::kIndex != CpuVariantGeneric) {
    ops.moveBytes = V::MoveBytes, ops.scaleFloats = V::ScaleFloats;
    ops.scaleFloatsInPlaceKernel = V::ScaleFloatsInPlaceKernel;
    ops.scaleFloatsKernel = V::ScaleFloatsKernel;
    ops.mulComplexInPlace = V::MulComplexInPlace, ops.mulComplex = V::MulComplex;
  }
  return ops;
}

inline const ColumnOps kColumns[] = {
    OpsOf<column0::Column>(),
    OpsOf<column1::Column>(),
    OpsOf<column2::Column>(),
    OpsOf<column3::Column>(),
};

// Columns 1 to 3, which have the move, scaling and complex-multiply kernels.
inline const ColumnOps* const kSimdColumnsBegin = kColumns + 1;
inline const ColumnOps* const kSimdColumnsEnd = kColumns + 4;

inline void PrintTo(const ColumnOps& ops, std::ostream* os) { *os << "column " << ops.column; }

inline std::string ColumnName(const testing::TestParamInfo<ColumnOps>& info) {
  return "Column" + std::to_string(info.param.column);
}
