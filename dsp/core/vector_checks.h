// The checking layers that the float operations of every column put over
// their byte routines. Included by each column's file and instantiated there,
// so every column keeps its own copy built with its own instruction set.
#pragma once

#include <cstdint>

#include "dsp/core/vector_ops.h"
#include "dsp/dsp.h"

namespace {

using ZeroBytesFn = void* (*)(void*, int64_t);
using CopyBytesFn = void* (*)(const void*, void*, int64_t);

// Float counts become byte counts in 64 bits.
inline int64_t FloatBytes(int32_t count) { return 4 * int64_t{count}; }

template <ZeroBytesFn Zero>
int32_t CheckedZeroFloats(float* destination, int32_t count) {
  if (destination == nullptr) return ErrNullPointer;
  if (count <= 0) return ErrSize;
  Zero(destination, FloatBytes(count));
  return StatusOk;
}

template <ZeroBytesFn Zero>
int32_t CheckedZeroBytes(void* destination, int64_t byteCount) {
  if (destination == nullptr) return ErrNullPointer;
  if (byteCount <= 0) return ErrSize;
  Zero(destination, byteCount);
  return StatusOk;
}

template <CopyBytesFn Copy>
int32_t CheckedCopyFloats(const float* source, float* destination, int32_t count) {
  if (source == nullptr || destination == nullptr) return ErrNullPointer;
  if (count <= 0) return ErrSize;
  Copy(source, destination, FloatBytes(count));
  return StatusOk;
}

}  // namespace

// The checked operations of every column, over that column's byte routines.
template <typename Column>
int32_t VectorOps<Column>::ZeroFloats(float* destination, int32_t count) {
  return CheckedZeroFloats<ZeroBytes>(destination, count);
}

template <typename Column>
int32_t VectorOps<Column>::ZeroBytesChecked(void* destination, int64_t byteCount) {
  return CheckedZeroBytes<ZeroBytes>(destination, byteCount);
}

template <typename Column>
int32_t VectorOps<Column>::CopyFloats(const float* source, float* destination, int32_t count) {
  return CheckedCopyFloats<CopyBytes>(source, destination, count);
}
