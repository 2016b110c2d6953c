// Unaligned, aliasing-safe access to words inside byte arrays for the byte
// routines, which move float data through integer words. The copies compile
// to plain loads and stores.
#pragma once

#include <cstdint>
#include <cstring>

namespace {

template <typename Word>
inline Word LoadAs(const uint8_t* p) {
  Word v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename Word>
inline void StoreAs(uint8_t* p, Word v) {
  std::memcpy(p, &v, sizeof v);
}

inline uint16_t Load16(const uint8_t* p) { return LoadAs<uint16_t>(p); }
inline uint32_t Load32(const uint8_t* p) { return LoadAs<uint32_t>(p); }
inline uint64_t Load64(const uint8_t* p) { return LoadAs<uint64_t>(p); }
inline void Store16(uint8_t* p, uint16_t v) { StoreAs(p, v); }
inline void Store32(uint8_t* p, uint32_t v) { StoreAs(p, v); }
inline void Store64(uint8_t* p, uint64_t v) { StoreAs(p, v); }

inline bool IsAligned(const void* p, uintptr_t boundary) {
  return (reinterpret_cast<uintptr_t>(p) & (boundary - 1)) == 0;
}

// Bytes from p up to the next multiple of boundary (0 when p is on one).
inline int64_t DistanceToBoundary(const void* p, uintptr_t boundary) {
  return static_cast<int64_t>((boundary - (reinterpret_cast<uintptr_t>(p) & (boundary - 1))) &
                              (boundary - 1));
}

}  // namespace
