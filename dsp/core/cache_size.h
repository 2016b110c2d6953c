// Cache size from the descriptor bytes of leaf 2, for the routines that write
// around the caches on large blocks.
#pragma once

#include <cstdint>

struct CacheDescriptorRow {
  uint8_t descriptor;  // 0 ends the table
  uint8_t sizeCode;    // size = (code >> 4) << ((code & 15) + 18) bytes
};

inline constexpr int32_t CacheDescriptorRows = 32;
extern const CacheDescriptorRow CacheDescriptorTable[CacheDescriptorRows];

// Bytes of the cache named by the first table row (largest first) whose
// descriptor the processor reports; 0 when unknown: another vendor, a leaf 2
// that needs more than one iteration, or no listed descriptor. Asks the
// processor on every call.
int64_t QueryCacheSize();
