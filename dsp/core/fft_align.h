// The 32-byte boundaries that plan tables and work buffers start on.
#pragma once

#include <cstdint>

namespace {

inline constexpr uintptr_t kTableAlignment = 32;

// The first 32-byte boundary at or after p.
template <typename T>
inline T* AlignUp32(T* p) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(p);
  return reinterpret_cast<T*>((at + (kTableAlignment - 1)) & ~(kTableAlignment - 1));
}

// The first 32-byte boundary at or after byteCount bytes past p.
template <typename T>
inline T* AlignedEnd(const void* p, int64_t byteCount) {
  return AlignUp32(reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(p) +
                                        static_cast<uintptr_t>(byteCount)));
}

}  // namespace
