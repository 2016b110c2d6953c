#include "dsp/core/cpu_queries.h"

#include "dsp/core/cpuid.h"

namespace {

// The reference vendor's name as leaf 0 spells it in EBX, EDX and ECX.
constexpr int32_t kReferenceVendorEbx = 0x756E6547;
constexpr int32_t kReferenceVendorEdx = 0x49656E69;
constexpr int32_t kReferenceVendorEcx = 0x6C65746E;

}  // namespace

int32_t GetMaxCpuidLeaf() {
  int32_t r[4];
  CpuidQuery(r, 0, 0);
  return r[0];
}

int32_t IsReferenceVendor() {
  int32_t r[4];
  CpuidQuery(r, 0, 0);
  return r[1] == kReferenceVendorEbx && r[3] == kReferenceVendorEdx &&
                 r[2] == kReferenceVendorEcx
             ? 1
             : 0;
}

int32_t GetCoreCount() {
  if (GetMaxCpuidLeaf() < 4) return 1;
  int32_t r[4];
  CpuidQuery(r, 4, 0);
  return static_cast<int32_t>((static_cast<uint32_t>(r[0]) >> 26) & 0x3f) + 1;
}
