/*
 * Sorts the processor into a type code in two steps: ReadCpuidSnapshot gathers the leaves, and
 * ClassifyCpu decides from that record alone, so a snapshot filled by hand can be classified too.
 * Family and model are tried first, for the reference vendor; whatever they leave at 0 falls
 * through to the feature bits.
 */
#include "dsp/core/cpu_type.h"

#include "dsp/core/cpu_queries.h"
#include "dsp/core/cpuid.h"
#include "dsp/core/cpuid_fields.h"

CpuidSnapshot ReadCpuidSnapshot() {
  CpuidSnapshot cpu{};
  cpu.cpuidAvailable = IsCpuidAvailable();
  if (!cpu.cpuidAvailable) return cpu;
  CpuidQuery(cpu.leaf0, kLeafVendor, 0);
  CpuidQuery(cpu.leaf1, kLeafFeatures, 0);
  CpuidQuery(cpu.leaf4, kLeafCoreTopology, 0);
  CpuidQuery(cpu.extended0, static_cast<int32_t>(kLeafExtendedMax), 0);
  CpuidQuery(cpu.extended1, static_cast<int32_t>(kLeafExtendedFeatures), 0);
  return cpu;
}

// The extended model supplies the high four bits of the model for families 6 and 15, and the
// extended family is added for 15 alone. EAX 0x106A5 has family 6, model field 10 and extended
// model 1, so it yields model 16 + 10 = 26.
CpuDisplayId DisplayFamilyModel(int32_t leaf1Eax) {
  const int32_t familyField = Bits(leaf1Eax, 8, 4);
  CpuDisplayId id{familyField, Bits(leaf1Eax, 4, 4)};
  if (familyField == 6 || familyField == 15) id.model += 16 * Bits(leaf1Eax, 16, 4);
  if (familyField == 15) id.family += Bits(leaf1Eax, 20, 8);
  return id;
}

namespace {

// The reference vendor's processors that are known by family and model;
// 0 for the others.
CpuTypeCode KnownModel(const CpuidSnapshot& cpu) {
  if (!IsReferenceVendorName(cpu.leaf0)) return 0;
  const CpuDisplayId id = DisplayFamilyModel(cpu.leaf1[kEax]);
  if (id.family == 15) return CpuTypeSse3;
  if (id.family != 6) return 0;
  switch (id.model) {
    case 15:
      return CoreCountFrom(cpu.leaf0[kEax], cpu.leaf4[kEax]) <= 2 ? CpuTypeModel15UpTo2Cores
                                                                  : CpuTypeModel15Over2Cores;
    case 23:
      return CpuTypeSse41;
    case 26:
      return CpuTypeModel26;
    case 28:
      return CpuTypeModel28;
    default:
      return 0;
  }
}

int32_t HasLongModeIn(const CpuidSnapshot& cpu) {
  // Any answer besides bit 31 counts as reporting the extended leaves.
  if ((static_cast<uint32_t>(cpu.extended0[kEax]) & ~kLeafExtendedMax) == 0) return 0;
  return Bit(cpu.extended1[kEdx], kExtendedEdxLongMode);
}

}  // namespace

CpuTypeCode ClassifyCpu(const CpuidSnapshot& cpu) {
  if (!cpu.cpuidAvailable) return CpuTypeNone;
  const CpuTypeCode known = KnownModel(cpu);
  if (known != 0) return known;

  const int32_t ecx = cpu.leaf1[kEcx];
  const int32_t edx = cpu.leaf1[kEdx];
  // The order runs from the newest extension to the oldest: a processor with SSE4.2 normally
  // reports the earlier ones as well, so testing SSE2 first would hide it.
  if (Bit(ecx, kEcxSse42)) return CpuTypeSse42;
  if (Bit(ecx, kEcxSse41)) return CpuTypeSse41;
  if (Bit(ecx, kEcxSsse3)) return CpuTypeSsse3;
  if (Bit(ecx, kEcxSse3)) return CpuTypeSse3;
  if (Bit(edx, kEdxSse2)) return CpuTypeSse2;
  if (Bit(edx, kEdxSse)) return CpuTypeSse;
  if (HasLongModeIn(cpu)) return CpuTypeLongModeOnly;
  return CpuTypeNone;
}

CpuTypeCode DetectCpuType() { return ClassifyCpu(ReadCpuidSnapshot()); }
