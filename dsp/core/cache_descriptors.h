// The cache descriptor bytes that leaf 2 of the processor identification
// instruction reports, and a lookup of them in a caller's table.
#pragma once

#include <cstdint>

struct CacheDescriptorBytes {
  uint8_t bytes[15];  // bytes 1..3 of EAX, then EBX, ECX, EDX, low byte first
  int32_t count;
};

// The descriptor bytes of leaf 2, in register order. None (count 0) unless
// the low byte of EAX, the iteration count, is 1; a register with bit 31 set
// holds none.
CacheDescriptorBytes ReadCacheDescriptorBytes();

// table: rows {key, value}, ended by a row whose key is 0. Returns the value
// of the first row whose key's low byte the processor reports, so the table
// order decides between several reported descriptors; -1 when leaf 2 reports
// no descriptor, no row matches, or the table is null.
int32_t FindCacheDescriptor(const int32_t (*table)[2]);
