// The processor classification: its whole table on snapshots, the reading of
// a snapshot from the instruction, and the real machine.
#include <gtest/gtest.h>

#include "dsp/core/cpu_queries.h"
#include "dsp/core/cpu_type.h"
#include "dsp/core/tests/kernel_cpu_report.h"
#include "dsp/core/tests/support/scripted_cpuid.h"

namespace {

// The classification is tested in three layers: ClassifyCpu and DisplayFamilyModel on plain
// values, ReadCpuidSnapshot and DetectCpuType on scripted processors, and DetectCpuType against
// the kernel's report. For the table, small helpers build or adjust a Processor, Snapshot lays it
// out as cpuid registers, and ClassifyCpu turns those into a code. That path runs no cpuid
// instruction and so needs no Scope. The later tests do, because they check how the registers get
// into the snapshot.
constexpr int32_t kSse3 = 1 << 0, kSsse3 = 1 << 9, kSse41 = 1 << 19, kSse42 = 1 << 20;  // ECX
constexpr int32_t kSse = 1 << 25, kSse2 = 1 << 26;                                      // EDX
constexpr int32_t kEveryEcx = kSse3 | kSsse3 | kSse41 | kSse42;
constexpr int32_t kEveryEdx = kSse | kSse2;
constexpr int32_t kLongMode = 1 << 29;  // EDX of leaf 0x80000001

// Packs the fields as EAX of leaf 1 holds them, with stepping and type left 0: Signature(6, 0xA,
// 1) is 0x106A0. Nothing is masked, so a model field above 15 would spill into the family.
int32_t Signature(int32_t familyField, int32_t modelField, int32_t extendedModel = 0,
                  int32_t extendedFamily = 0) {
  return modelField << 4 | familyField << 8 | extendedModel << 16 | extendedFamily << 20;
}

// The defaults describe a reference-vendor processor with one core and no features, whose highest
// leaves are large enough for leaf 4 and leaf 0x80000001 to count.
struct Processor {
  bool reference = true;
  int32_t signature = 0;
  int32_t ecx = 0;
  int32_t edx = 0;
  int32_t cores = 1;
  int32_t maxLeaf = 0xB;
  uint32_t highestExtended = 0x80000008u;
  int32_t extendedEdx = 0;
};

// The snapshot starts zeroed, so registers that Processor does not describe, such as EBX of leaf
// 1, read as 0.
CpuidSnapshot Snapshot(const Processor& p) {
  CpuidSnapshot s{};
  s.cpuidAvailable = 1;
  s.leaf0[0] = p.maxLeaf;
  if (p.reference) {
    s.leaf0[1] = 0x756E6547, s.leaf0[2] = 0x6C65746E, s.leaf0[3] = 0x49656E69;
  } else {
    s.leaf0[1] = 0x68747541, s.leaf0[2] = 0x444D4163, s.leaf0[3] = 0x69746E65;
  }
  s.leaf1[0] = p.signature;
  s.leaf1[2] = p.ecx;
  s.leaf1[3] = p.edx;
  // Leaf 4 stores the core count less one from bit 26 up: 4 cores become 3 << 26, or 0x0C000000.
  s.leaf4[0] = (p.cores - 1) << 26;
  s.extended0[0] = static_cast<int32_t>(p.highestExtended);
  s.extended1[3] = p.extendedEdx;
  return s;
}

// Every feature present, so a model that is not recognised would show 0x45.
Processor Reference(int32_t signature, int32_t cores = 1) {
  Processor p;
  p.signature = signature;
  p.ecx = kEveryEcx;
  p.edx = kEveryEdx;
  p.cores = cores;
  return p;
}

// Family 6 model 46 unless said otherwise: a model not listed.
Processor Features(bool reference, int32_t ecx, int32_t edx,
                   int32_t signature = Signature(6, 0xE, 2)) {
  Processor p;
  p.reference = reference;
  p.signature = signature;
  p.ecx = ecx;
  p.edx = edx;
  return p;
}

// Starts with no ladder features, since any of them would take precedence over the long mode code.
Processor OnlyLongMode(uint32_t highestExtended) {
  Processor p = Features(false, 0, 0);
  p.highestExtended = highestExtended;
  p.extendedEdx = kLongMode;
  return p;
}

// Lowers only the highest leaf and leaves the core count in leaf 4. Model 15 with 4 cores then
// gives 0x21 instead of 0x22, which shows that the stale register is not used.
Processor WithoutLeaf4(Processor p) {
  p.maxLeaf = 3;
  return p;
}

// The signature stays at the unlisted model 46, so the vendor change alone must not alter the
// result.
Processor AsReference(Processor p) {
  p.reference = true;
  return p;
}

Processor WithSse(Processor p) {
  p.edx = kSse;
  return p;
}

struct Case {
  const char* what;
  Processor cpu;
  CpuTypeCode expected;
};

// For the reference vendor a listed model decides before the features do; unlisted models and
// other vendors fall through to the feature ladder, and long mode counts only when the ladder
// finds nothing. Family 6 models combine two fields: extended model 1 and model field 7 give 1 *
// 16 + 7 = 23. That is why model field 0xA is listed with extended model 1 (26) but not with 0
// (10) or 2 (42).
const Case kCases[] = {
    // Reference vendor, family 6, by model.
    {"model 15, 1 core", Reference(Signature(6, 15), 1), 0x21},
    {"model 15, 2 cores", Reference(Signature(6, 15), 2), 0x21},
    {"model 15, 3 cores", Reference(Signature(6, 15), 3), 0x22},
    {"model 15, 4 cores", Reference(Signature(6, 15), 4), 0x22},
    {"model 15, leaf 4 not reported", WithoutLeaf4(Reference(Signature(6, 15), 4)), 0x21},
    {"model 23", Reference(Signature(6, 7, 1)), 0x44},
    {"model 26", Reference(Signature(6, 0xA, 1)), 0x23},
    {"model 28", Reference(Signature(6, 0xC, 1)), 0x24},
    {"model 42, not listed", Reference(Signature(6, 0xA, 2)), 0x45},
    {"model 10: the model field alone", Reference(Signature(6, 0xA)), 0x45},
    {"model 44, not listed, SSSE3 at most",
     Features(true, kSsse3 | kSse3, kEveryEdx, Signature(6, 0xC, 2)), 0x43},
    {"family 6 model 23, extended family ignored", Reference(Signature(6, 7, 1, 9)), 0x44},
    // Reference vendor, other families.
    {"family 15", Reference(Signature(15, 2)), 0x42},
    {"family 15 whatever the model", Reference(Signature(15, 0xA, 1)), 0x42},
    {"family 16 (15 + extended 1)", Reference(Signature(15, 2, 0, 1)), 0x45},
    {"family 5", Reference(Signature(5, 0xA, 1)), 0x45},
    // Another vendor: the feature ladder only.
    {"other vendor, family 6 model 15", Features(false, kEveryEcx, kEveryEdx, Signature(6, 15)),
     0x45},
    {"other vendor, family 15", Features(false, kSse3, kEveryEdx, Signature(15, 1, 0, 10)), 0x42},
    {"other vendor, model 26, SSE2", Features(false, 0, kEveryEdx, Signature(6, 0xA, 1)), 0x41},
    // The ladder: the highest feature present counts.
    {"SSE4.2 alone", Features(false, kSse42, 0), 0x45},
    {"SSE4.1 and below", Features(false, kSse41 | kSsse3 | kSse3, kEveryEdx), 0x44},
    {"SSSE3 alone", Features(false, kSsse3, 0), 0x43},
    {"SSE3 and below", Features(false, kSse3, kEveryEdx), 0x42},
    {"SSE2 and SSE", Features(false, 0, kEveryEdx), 0x41},
    {"SSE2 alone", Features(false, 0, kSse2), 0x41},
    {"SSE alone", Features(false, 0, kSse), 0x40},
    {"every other bit", Features(false, ~kEveryEcx, ~kEveryEdx), 0},
    // Long mode when nothing else: any bit of leaf 0x80000000 besides bit 31
    // makes leaf 0x80000001 count.
    {"long mode only", OnlyLongMode(0x80000001u), 0x60},
    {"long mode, reference vendor", AsReference(OnlyLongMode(0x80000008u)), 0x60},
    {"long mode bit, no extended leaf", OnlyLongMode(0x80000000u), 0},
    {"long mode bit, leaf answers 1", OnlyLongMode(0x00000001u), 0x60},
    {"long mode and SSE", WithSse(OnlyLongMode(0x80000001u)), 0x40},
    {"nothing", Features(false, 0, 0), 0},
    {"nothing, reference vendor", Features(true, 0, 0), 0},
};

TEST(ClassifyCpu, WholeTable) {
  for (const Case& c : kCases) {
    EXPECT_EQ(ClassifyCpu(Snapshot(c.cpu)), c.expected) << c.what;
  }
}

TEST(ClassifyCpu, NoIdentificationIsNothing) {
  // With identification available this snapshot would classify as 0x21, so the 0 can come only
  // from the cleared flag.
  CpuidSnapshot s = Snapshot(Reference(Signature(6, 15), 2));
  s.cpuidAvailable = 0;
  EXPECT_EQ(ClassifyCpu(s), 0);
}

TEST(DisplayFamilyModel, ExtendedFieldsOnlyForFamilies6And15) {
  struct IdCase {
    int32_t eax, family, model;
  };
  // Family 15 adds the extended family, so 15 + 1 is 16 and 15 + 0xFF is 270. Families 6 and 15
  // put the extended model above the model field: 1 * 16 + 2 is 18. Families 5 and 7 ignore both
  // extended fields, and family 6 ignores the extended family.
  const IdCase cases[] = {
      {Signature(6, 0xA, 1), 6, 26},
      {Signature(6, 0xF, 0xF, 0xFF), 6, 255},
      {Signature(15, 2, 1, 1), 16, 18},
      {Signature(15, 1, 0, 10), 25, 1},
      {Signature(15, 0, 0, 0xFF), 270, 0},
      {Signature(5, 4, 1, 3), 5, 4},
      {Signature(7, 4, 1, 3), 7, 4},
      {Signature(6, 3) | 0x3009, 6, 3},  // stepping and type are no part of it
  };
  for (const IdCase& c : cases) {
    const CpuDisplayId id = DisplayFamilyModel(c.eax);
    EXPECT_EQ(id.family, c.family) << std::hex << c.eax;
    EXPECT_EQ(id.model, c.model) << std::hex << c.eax;
  }
}

// The snapshot holds each leaf's four registers where ClassifyCpu expects
// them.
TEST(ReadCpuidSnapshot, PlacesEveryLeaf) {
  using scripted_cpuid::Answer;
  const int32_t e0 = static_cast<int32_t>(0x80000000u), e1 = static_cast<int32_t>(0x80000001u);
  // Every register holds a different number, so a swapped leaf or register shows up. Subleaf 1 of
  // leaf 4 is a decoy: the snapshot must hold 9 to 12 from subleaf 0, not 90 to 93.
  scripted_cpuid::Scope cpu({{0, 0, {1, 2, 3, 4}},
                             {1, 0, {5, 6, 7, 8}},
                             {4, 0, {9, 10, 11, 12}},
                             {4, 1, {90, 91, 92, 93}},
                             {e0, 0, {13, 14, 15, 16}},
                             {e1, 0, {17, 18, 19, 20}}});
  const CpuidSnapshot s = ReadCpuidSnapshot();
  EXPECT_EQ(s.cpuidAvailable, 1);
  const int32_t* leaves[] = {s.leaf0, s.leaf1, s.leaf4, s.extended0, s.extended1};
  for (int32_t l = 0; l < 5; ++l) {
    // The scripted values count up from 1 in this order of leaves, so leaf index 2, register 0
    // must hold 4 * 2 + 0 + 1 = 9.
    for (int32_t r = 0; r < 4; ++r) EXPECT_EQ(leaves[l][r], 4 * l + r + 1) << l << " " << r;
  }
}

TEST(DetectCpuType, ReadsTheProcessor) {
  using scripted_cpuid::With;
  {
    // Replacing leaf 1 keeps the four cores that leaf 4 reports, so model 15 must come out as
    // 0x22. This covers a result that depends on several leaves read from the processor.
    auto answers = With(scripted_cpuid::ReferenceVendor({}, 4),
                        {1, 0, {Signature(6, 15), 0, kEveryEcx, kEveryEdx}});
    scripted_cpuid::Scope cpu(answers);
    EXPECT_EQ(DetectCpuType(), 0x22);
  }
  auto answers =
      With(scripted_cpuid::OtherVendor({}, 1),
           {static_cast<int32_t>(0x80000000u), 0, {static_cast<int32_t>(0x80000001u), 0, 0, 0}});
  // Both extended leaves are needed: leaf 0x80000000 makes leaf 0x80000001 count, and that one
  // carries the long mode bit.
  answers = With(answers, {static_cast<int32_t>(0x80000001u), 0, {0, 0, 0, kLongMode}});
  scripted_cpuid::Scope cpu(answers);
  EXPECT_EQ(DetectCpuType(), 0x60);
}

// On this machine: the code that the kernel's view of the processor implies.
TEST(RealProcessor, DetectedTypeAgreesWithTheKernel) {
  const KernelCpuReport report = ReadKernelCpuReport();
  SKIP_WITHOUT_KERNEL_REPORT(report);
  const CpuTypeCode expected = ExpectedCpuType(report);
  EXPECT_EQ(DetectCpuType(), expected)
      << report.vendor << " family " << report.family << " model " << report.model;

  // The kernel numbers family and model as the processor's documentation
  // does; it agrees with the display rule for family fields 6 and 15.
  const CpuidSnapshot s = ReadCpuidSnapshot();
  const int32_t familyField = (s.leaf1[0] >> 8) & 15;
  // For other family fields DisplayFamilyModel leaves the extended fields out, so its numbers need
  // not match the kernel's and are not compared.
  if (familyField == 6 || familyField == 15) {
    const CpuDisplayId id = DisplayFamilyModel(s.leaf1[0]);
    EXPECT_EQ(id.family, report.family);
    EXPECT_EQ(id.model, report.model);
  }
}

}  // namespace
