/*
 * Hands out float blocks from nothrow new, refusing counts whose byte size would exceed
 * PTRDIFF_MAX, and frees them with delete[]; one function-local static instance serves every
 * caller.
 */
#include "effectlib/kzorvosurr/post/sample_allocator.h"

#include <cstddef>
#include <cstdint>
#include <new>

float* SampleAllocator::Allocate(int64_t count) {
  if (count < 1 || static_cast<uint64_t>(count) > PTRDIFF_MAX / sizeof(float)) return nullptr;
  return new (std::nothrow) float[static_cast<size_t>(count)];
}

void SampleAllocator::Release(float* block) { delete[] block; }

SampleAllocator& StandardSampleAllocator() {
  static SampleAllocator standard;
  return standard;
}
