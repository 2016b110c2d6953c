// Vector zero, copy, move, scaling and complex multiply, one set per
// dispatch column. Every caller uses the member of its own column.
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

#define DSP_VECTOR_FLOAT_OPS                                                  \
  int32_t ZeroFloats(float* destination, int32_t count);                     \
  int32_t CopyFloats(const float* source, float* destination, int32_t count); \
  /* The arrays may overlap. */                                               \
  int32_t MoveFloats(const float* source, float* destination, int32_t count); \
  int32_t ZeroBytesChecked(void* destination, int64_t byteCount);            \
  int32_t ScaleFloatsInPlace(float factor, float* data, int32_t count);      \
  /* byteCount >= 1; return the destination. Copies must not overlap. */      \
  void* ZeroBytes(void* destination, int64_t byteCount);                     \
  void* CopyBytes(const void* source, void* destination, int64_t byteCount);

#define DSP_VECTOR_SIMD_OPS                                                         \
  int32_t ScaleFloats(const float* source, float factor, float* destination,       \
                      int32_t count);                                              \
  /* count >= 1, no checks. */                                                      \
  void ScaleFloatsInPlaceKernel(float factor, float* data, int32_t count);         \
  void ScaleFloatsKernel(const float* source, float factor, float* destination,    \
                         int32_t count);                                           \
  /* Overlap allowed; byteCount >= 1. */                                            \
  void MoveBytes(const void* source, void* destination, int64_t byteCount);        \
  /* data[k] = factors[k] x data[k]. */                                             \
  void MulComplexInPlace(const float* factors, float* data, uint32_t complexCount); \
  /* destination[k] = a[k] x b[k]. */                                               \
  void MulComplex(const float* a, const float* b, float* destination,              \
                  uint32_t complexCount);

// Column 0: plain loops, the x86-64 baseline. Its move has its own byte loop,
// and it has no separate scaling or complex-multiply kernels.
namespace column0 {
DSP_VECTOR_FLOAT_OPS
}

// Column 1: SSE3; non-temporal stores above the cache size.
namespace column1 {
DSP_VECTOR_FLOAT_OPS
DSP_VECTOR_SIMD_OPS
}

// Columns 2 and 3: SSSE3, the same code in two copies.
namespace column2 {
DSP_VECTOR_FLOAT_OPS
DSP_VECTOR_SIMD_OPS
}

namespace column3 {
DSP_VECTOR_FLOAT_OPS
DSP_VECTOR_SIMD_OPS
}

#undef DSP_VECTOR_FLOAT_OPS
#undef DSP_VECTOR_SIMD_OPS
