#include "dsp/core/cache_descriptors.h"

#include "dsp/core/cpuid.h"
#include "dsp/core/cpuid_fields.h"

CacheDescriptorBytes ReadCacheDescriptorBytes() {
  CacheDescriptorBytes found{};
  int32_t r[4];
  CpuidQuery(r, kLeafCacheDescriptors, 0);
  // More than one iteration would spread the descriptors over several reads.
  if (Bits(r[kEax], 0, 8) != 1) return found;
  for (int32_t reg = kEax; reg <= kEdx; ++reg) {
    if (Bit(r[reg], 31)) continue;
    // Byte 0 of EAX is the iteration count, not a descriptor.
    for (int32_t b = reg == kEax ? 1 : 0; b < 4; ++b) {
      found.bytes[found.count++] = static_cast<uint8_t>(Bits(r[reg], 8 * b, 8));
    }
  }
  return found;
}

int32_t FindCacheDescriptor(const int32_t (*table)[2]) {
  const CacheDescriptorBytes found = ReadCacheDescriptorBytes();
  if (found.count == 0 || table == nullptr) return -1;
  for (const int32_t(*row)[2] = table; (*row)[0] != 0; ++row) {
    const int32_t key = Bits((*row)[0], 0, 8);
    for (int32_t i = 0; i < found.count; ++i) {
      if (found.bytes[i] == key) return (*row)[1];
    }
  }
  return -1;
}
