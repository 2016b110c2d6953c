// Sample arrays of the post-processing modules: the standard allocator's
// non-throwing form, with counts checked before they reach it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// count uninitialised floats, or null when count is below 1, too large, or
// memory is short. Release with DeleteSamples.
inline float* NewSamples(int64_t count) {
  if (count < 1 || static_cast<uint64_t>(count) > PTRDIFF_MAX / sizeof(float)) return nullptr;
  return new (std::nothrow) float[static_cast<size_t>(count)];
}

// Null is accepted.
inline void DeleteSamples(float* block) { delete[] block; }
