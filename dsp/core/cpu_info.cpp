/*
 * Fills a caller's record from one read each of leaves 1 and 2, cutting the fields and most flags
 * out of the saved registers. The long mode flag and the core count need other leaves, so they go
 * back to the processor through their own queries.
 */
#include "dsp/core/cpu_info.h"

#include "dsp/core/cpu_queries.h"
#include "dsp/core/cpuid.h"
#include "dsp/core/cpuid_fields.h"

void GetCpuInfo(CpuInfo* out) {
  if (out == nullptr) return;
  int32_t leaf1[4];
  int32_t leaf2[4];
  CpuidQuery(leaf1, kLeafFeatures, 0);
  CpuidQuery(leaf2, kLeafCacheDescriptors, 0);
  const int32_t eax = leaf1[kEax];
  const int32_t ecx = leaf1[kEcx];
  const int32_t edx = leaf1[kEdx];

  out->familyField = Bits(eax, 8, 4);
  out->stepping = Bits(eax, 0, 4);
  out->modelField = Bits(eax, 4, 4);
  out->processorType = Bits(eax, 12, 2);
  out->featureEdx = edx;
  out->cacheEax = leaf2[kEax];
  out->cacheEdx = leaf2[kEdx];
  out->hasMmx = Bit(edx, kEdxMmx);
  out->hasSse = Bit(edx, kEdxSse);
  out->hasSse2 = Bit(edx, kEdxSse2);
  out->hasHyperThreading = HyperThreadingFrom(leaf1[kEbx], edx);
  out->hasSse3 = Bit(ecx, kEcxSse3);
  out->hasLongMode = HasLongMode();
  out->hasSsse3 = Bit(ecx, kEcxSsse3);
  out->coreCount = GetCoreCount();
  out->hasSse41 = Bit(ecx, kEcxSse41);
  out->hasSse42 = Bit(ecx, kEcxSse42);
  // Stored raw, not combined with familyField and modelField; DisplayFamilyModel is what forms the
  // sums.
  out->extendedFamily = Bits(eax, 20, 8);
  out->extendedModel = Bits(eax, 16, 4);
}
