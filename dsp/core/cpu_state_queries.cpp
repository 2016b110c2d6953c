// The queries that read processor state rather than the identification
// instruction.
#include <x86intrin.h>

#include <cstring>

#include "dsp/core/cpu_queries.h"

int32_t HasDenormalsAreZero() {
  // FXSAVE leaves reserved bytes alone, so the area starts cleared: a
  // processor that stores no mask then reads as 0.
  alignas(16) uint8_t area[512];
  std::memset(area, 0, sizeof area);
  _fxsave(area);
  uint32_t mask = 0;
  std::memcpy(&mask, area + 28, sizeof mask);
  return mask != 0 && (mask & (1u << 6)) != 0 ? 1 : 0;
}

int64_t ReadTimeStampCounter() { return static_cast<int64_t>(__rdtsc()); }
