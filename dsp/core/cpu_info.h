// The processor's identification and features in one caller-held record.
#pragma once

#include <cstdint>

// Twenty int32 in this order; flags are 0 or 1 with the meanings of the
// queries in cpu_queries.h.
struct CpuInfo {
  int32_t familyField;    // leaf 1 EAX bits 8..11
  int32_t stepping;       // bits 0..3
  int32_t modelField;     // bits 4..7
  int32_t processorType;  // bits 12..13
  int32_t featureEdx;     // leaf 1 EDX as it stands
  int32_t cacheEax;       // leaf 2 EAX
  int32_t cacheEdx;       // leaf 2 EDX
  int32_t hasMmx;
  int32_t reserved;       // GetCpuInfo leaves it as it was
  int32_t hasSse;
  int32_t hasSse2;
  int32_t hasHyperThreading;
  int32_t hasSse3;
  int32_t hasLongMode;
  int32_t hasSsse3;
  int32_t coreCount;
  int32_t hasSse41;
  int32_t hasSse42;
  int32_t extendedFamily;  // leaf 1 EAX bits 20..27
  int32_t extendedModel;   // bits 16..19
};

// Fills every field of *out except reserved; a null out is ignored.
void GetCpuInfo(CpuInfo* out);
