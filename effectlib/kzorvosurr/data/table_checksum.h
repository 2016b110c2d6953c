// The checksum the table generator writes beside each generated table and
// the tests recompute from the compiled data: 64-bit FNV-1a over the
// table's bytes in memory order (the byte order of the x86 targets).
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint64_t TableChecksumStart = 0xcbf29ce484222325ull;

inline uint64_t TableChecksum(const void* data, size_t bytes, uint64_t hash = TableChecksumStart) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) {
    hash ^= p[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}
