// Where the library finds its answers in the registers of the processor
// identification instruction. Included by baseline files only; everything
// here has internal linkage all the same, so no column can lend its copy.
#pragma once

#include <cstdint>

namespace {

// Register order of CpuidQuery's output.
constexpr int32_t kEax = 0;
constexpr int32_t kEbx = 1;
constexpr int32_t kEcx = 2;
constexpr int32_t kEdx = 3;

constexpr int32_t kLeafVendor = 0;
constexpr int32_t kLeafFeatures = 1;
constexpr int32_t kLeafCacheDescriptors = 2;
constexpr int32_t kLeafCoreTopology = 4;
// Extended leaves are numbered from 2^31 and compared as unsigned numbers.
constexpr uint32_t kLeafExtendedMax = 0x80000000u;
constexpr uint32_t kLeafExtendedFeatures = 0x80000001u;

// Leaf 1, EDX.
constexpr int32_t kEdxTsc = 4;
constexpr int32_t kEdxMmx = 23;
constexpr int32_t kEdxSse = 25;
constexpr int32_t kEdxSse2 = 26;
constexpr int32_t kEdxHyperThreading = 28;
// Leaf 1, ECX.
constexpr int32_t kEcxSse3 = 0;
constexpr int32_t kEcxSsse3 = 9;
constexpr int32_t kEcxSse41 = 19;
constexpr int32_t kEcxSse42 = 20;
// Leaf 0x80000001, EDX.
constexpr int32_t kExtendedEdxLongMode = 29;

// The reference vendor's name as leaf 0 spells it in EBX, EDX and ECX.
constexpr int32_t kReferenceVendorEbx = 0x756E6547;
constexpr int32_t kReferenceVendorEdx = 0x49656E69;
constexpr int32_t kReferenceVendorEcx = 0x6C65746E;

constexpr int32_t Bits(int32_t reg, int32_t low, int32_t width) {
  return static_cast<int32_t>((static_cast<uint32_t>(reg) >> low) & ((1u << width) - 1u));
}

constexpr int32_t Bit(int32_t reg, int32_t bit) { return Bits(reg, bit, 1); }

constexpr int32_t IsReferenceVendorName(const int32_t leaf0[4]) {
  return leaf0[kEbx] == kReferenceVendorEbx && leaf0[kEdx] == kReferenceVendorEdx &&
                 leaf0[kEcx] == kReferenceVendorEcx
             ? 1
             : 0;
}

// Cores per package: leaf 4 counts them from 0, and a processor without
// leaf 4 has one.
constexpr int32_t CoreCountFrom(int32_t maxLeaf, int32_t leaf4Eax) {
  return maxLeaf >= kLeafCoreTopology ? Bits(leaf4Eax, 26, 6) + 1 : 1;
}

// The feature bit alone only says the package could hold several logical
// processors; the count in EBX says whether it does.
constexpr int32_t HyperThreadingFrom(int32_t leaf1Ebx, int32_t leaf1Edx) {
  return Bit(leaf1Edx, kEdxHyperThreading) == 1 && Bits(leaf1Ebx, 16, 8) > 1 ? 1 : 0;
}

}  // namespace
