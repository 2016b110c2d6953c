/*
 * Answers each question with fresh identification reads at subleaf 0 and keeps nothing between
 * calls. Leaf wraps the read and Leaf1Bit picks one feature bit from it; the long mode and core
 * count queries check the reported maximum before they use a higher leaf.
 */
#include "dsp/core/cpu_queries.h"

#include "dsp/core/cpuid.h"
#include "dsp/core/cpuid_fields.h"

namespace {

struct Registers {
  int32_t r[4];
};

Registers Leaf(int32_t leaf) {
  Registers regs;
  CpuidQuery(regs.r, leaf, 0);
  return regs;
}

int32_t Leaf1Bit(int32_t reg, int32_t bit) { return Bit(Leaf(kLeafFeatures).r[reg], bit); }

}  // namespace

int32_t IsCpuidAvailable() { return 1; }

int32_t GetMaxCpuidLeaf() { return Leaf(kLeafVendor).r[kEax]; }

int32_t HasTsc() { return Leaf1Bit(kEdx, kEdxTsc); }
int32_t HasMmx() { return Leaf1Bit(kEdx, kEdxMmx); }
int32_t HasSse() { return Leaf1Bit(kEdx, kEdxSse); }
int32_t HasSse2() { return Leaf1Bit(kEdx, kEdxSse2); }
int32_t HasSse3() { return Leaf1Bit(kEcx, kEcxSse3); }
int32_t HasSsse3() { return Leaf1Bit(kEcx, kEcxSsse3); }
int32_t HasSse41() { return Leaf1Bit(kEcx, kEcxSse41); }
int32_t HasSse42() { return Leaf1Bit(kEcx, kEcxSse42); }

int32_t HasHyperThreading() {
  const Registers leaf1 = Leaf(kLeafFeatures);
  return HyperThreadingFrom(leaf1.r[kEbx], leaf1.r[kEdx]);
}

int32_t HasLongMode() {
  // Extended leaf numbers have bit 31 set, so the maximum is compared as unsigned; as an int32_t
  // it would be negative.
  if (static_cast<uint32_t>(Leaf(static_cast<int32_t>(kLeafExtendedMax)).r[kEax]) <
      kLeafExtendedFeatures) {
    return 0;
  }
  return Bit(Leaf(static_cast<int32_t>(kLeafExtendedFeatures)).r[kEdx], kExtendedEdxLongMode);
}

int32_t GetCoreCount() {
  const int32_t maxLeaf = GetMaxCpuidLeaf();
  // A leaf above the maximum can return another leaf's data, which would be misread as a core
  // count.
  if (maxLeaf < kLeafCoreTopology) return 1;
  return CoreCountFrom(maxLeaf, Leaf(kLeafCoreTopology).r[kEax]);
}

int32_t IsReferenceVendor() { return IsReferenceVendorName(Leaf(kLeafVendor).r); }
