/*
 * Turns the leaf 2 descriptor bytes into a cache size through the ordered table. QueryCacheSize
 * first turns away other vendors and answers that need several reads, then gathers the bytes, then
 * walks the table until a row matches.
 */
#include "dsp/core/cache_size.h"

#include "dsp/core/cpu_queries.h"
#include "dsp/core/cpuid.h"

// Largest first: when several descriptors are reported, the table order picks.
const CacheDescriptorRow CacheDescriptorTable[CacheDescriptorRows] = {
    {0x4d, 0x16}, {0x4c, 0x34}, {0x4b, 0x15}, {0x47, 0x15}, {0x4e, 0x33}, {0x4a, 0x33},
    {0x49, 0x14}, {0x29, 0x14}, {0x46, 0x14}, {0x48, 0x32}, {0x25, 0x13}, {0x7d, 0x13},
    {0x85, 0x13}, {0x45, 0x13}, {0x23, 0x12}, {0x87, 0x12}, {0x7c, 0x12}, {0x78, 0x12},
    {0x84, 0x12}, {0x44, 0x12}, {0x22, 0x11}, {0x7b, 0x11}, {0x80, 0x11}, {0x86, 0x11},
    {0x3e, 0x11}, {0x7f, 0x11}, {0x83, 0x11}, {0x43, 0x11}, {0x00, 0x00},
};

int64_t QueryCacheSize() {
  if (!IsReferenceVendor()) return 0;
  int32_t r[4];
  CpuidQuery(r, 2, 0);
  if ((r[0] & 0xff) != 1) return 0;

  // Fifteen is the most that can be collected: three bytes from EAX, whose low byte is the
  // iteration count, and four from each of the other registers.
  uint8_t bytes[15];
  int32_t count = 0;
  for (int32_t reg = 0; reg < 4; ++reg) {
    const uint32_t value = static_cast<uint32_t>(r[reg]);
    if (value & 0x80000000u) continue;  // register holds no descriptors
    for (int32_t b = reg == 0 ? 1 : 0; b < 4; ++b) bytes[count++] = (value >> (8 * b)) & 0xff;
  }

  for (const CacheDescriptorRow* row = CacheDescriptorTable; row->descriptor != 0; ++row) {
    for (int32_t i = 0; i < count; ++i) {
      if (bytes[i] == row->descriptor) {
        // Code 0x34 gives 3 << (4 + 18), which is 12 MiB.
        return int64_t{row->sizeCode >> 4} << ((row->sizeCode & 15) + 18);
      }
    }
  }
  return 0;
}
