// Vector zero, copy, move, scaling and complex multiply, one set per
// dispatch column (columnN::Vector). Every caller uses the member of its own
// column.
//
// The float operations check their pointers (both, for copy and move), then
// the count, and return ErrNullPointer or ErrSize having touched nothing.
// The byte routines and the complex multiplies check nothing: their callers
// guarantee valid ranges and positive counts. Byte counts are 64-bit so that
// no float count can wrap on its way to a byte routine.
//
// Complex arrays are interleaved: element k is (real, imaginary) at floats
// 2k and 2k + 1.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

template <typename Column>
struct VectorOps {
  static int32_t ZeroFloats(float* destination, int32_t count);
  static int32_t CopyFloats(const float* source, float* destination, int32_t count);
  // The arrays may overlap.
  static int32_t MoveFloats(const float* source, float* destination, int32_t count);
  static int32_t ZeroBytesChecked(void* destination, int64_t byteCount);
  static int32_t ScaleFloatsInPlace(float factor, float* data, int32_t count);
  // byteCount >= 1; return the destination. Copies must not overlap.
  static void* ZeroBytes(void* destination, int64_t byteCount);
  static void* CopyBytes(const void* source, void* destination, int64_t byteCount);

  // Columns 1 to 3 only: column 0 has its own byte loop in MoveFloats and no
  // separate scaling or complex-multiply kernels.
  static int32_t ScaleFloats(const float* source, float factor, float* destination,
                             int32_t count);
  // count >= 1, no checks.
  static void ScaleFloatsInPlaceKernel(float factor, float* data, int32_t count);
  static void ScaleFloatsKernel(const float* source, float factor, float* destination,
                                int32_t count);
  // Overlap allowed; byteCount >= 1.
  static void MoveBytes(const void* source, void* destination, int64_t byteCount);
  // data[k] = factors[k] x data[k].
  static void MulComplexInPlace(const float* factors, float* data, uint32_t complexCount);
  // destination[k] = a[k] x b[k].
  static void MulComplex(const float* a, const float* b, float* destination,
                         uint32_t complexCount);
};

// Column 0: plain loops, the x86-64 baseline (vector_generic.cpp).
template <>
void* VectorOps<column0::Column>::ZeroBytes(void* destination, int64_t byteCount);
template <>
void* VectorOps<column0::Column>::CopyBytes(const void* source, void* destination,
                                            int64_t byteCount);
template <>
int32_t VectorOps<column0::Column>::MoveFloats(const float* source, float* destination,
                                               int32_t count);
template <>
int32_t VectorOps<column0::Column>::ScaleFloatsInPlace(float factor, float* data, int32_t count);
extern template int32_t VectorOps<column0::Column>::ZeroFloats(float*, int32_t);
extern template int32_t VectorOps<column0::Column>::CopyFloats(const float*, float*, int32_t);
extern template int32_t VectorOps<column0::Column>::ZeroBytesChecked(void*, int64_t);

// Column 1: SSE3, non-temporal stores above the cache size (vector_sse3.cpp).
// Columns 2 and 3: SSSE3, the same code in two copies (vector_ssse3.cpp).
extern template struct VectorOps<column1::Column>;
extern template struct VectorOps<column2::Column>;
extern template struct VectorOps<column3::Column>;

namespace column0 {
using Vector = VectorOps<Column>;
}
namespace column1 {
using Vector = VectorOps<Column>;
}
namespace column2 {
using Vector = VectorOps<Column>;
}
namespace column3 {
using Vector = VectorOps<Column>;
}
