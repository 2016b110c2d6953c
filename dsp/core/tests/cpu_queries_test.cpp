// The processor queries: each bit on a scripted processor, then the real
// machine against what the kernel reports.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <string>
#include <vector>

#include "dsp/core/cpu_info.h"
#include "dsp/core/cpu_queries.h"
#include "dsp/core/cpuid.h"
#include "dsp/core/tests/kernel_cpu_report.h"
#include "dsp/core/tests/support/scripted_cpuid.h"

namespace {

using scripted_cpuid::Answer;
using scripted_cpuid::OtherVendor;
using scripted_cpuid::ReferenceVendor;
using scripted_cpuid::Scope;
using scripted_cpuid::With;

// These tests check each processor query twice: on scripted cpuid answers, where single bits and
// fields can be isolated, and on the machine that runs the test. A scripted case starts from
// ReferenceVendor or OtherVendor, overrides leaves through With, and keeps a Scope alive while the
// query runs. The RealProcessor tests install no Scope and compare the queries with the kernel's
// report, with GetCpuInfo or with the processor's actual behaviour. The rows of kFeatureBits feed
// both stages, so a new row needs a correct register, bit and kernel flag name.
constexpr int32_t kExtendedMax = static_cast<int32_t>(0x80000000u);
constexpr int32_t kExtendedFeatures = static_cast<int32_t>(0x80000001u);

int32_t Mask(int32_t bit) { return static_cast<int32_t>(1u << bit); }

struct FeatureBit {
  const char* name;
  int32_t (*query)();
  int32_t reg;  // 2 ECX, 3 EDX of leaf 1
  int32_t bit;
  // Passed to KernelCpuReport::Has, so it must be the kernel's spelling, which can differ from the
  // query's name: SSE3 is "pni".
  const char* kernelFlag;
};

const FeatureBit kFeatureBits[] = {
    {"HasTsc", HasTsc, 3, 4, "tsc"},         {"HasMmx", HasMmx, 3, 23, "mmx"},
    {"HasSse", HasSse, 3, 25, "sse"},        {"HasSse2", HasSse2, 3, 26, "sse2"},
    {"HasSse3", HasSse3, 2, 0, "pni"},       {"HasSsse3", HasSsse3, 2, 9, "ssse3"},
    {"HasSse41", HasSse41, 2, 19, "sse4_1"}, {"HasSse42", HasSse42, 2, 20, "sse4_2"},
};

// The register number indexes regs directly, in the order EAX, EBX, ECX, EDX. Leaf1(3, Mask(26))
// gives {0, 0, 0, 0x04000000}.
Answer Leaf1(int32_t reg, int32_t value) {
  Answer a{1, 0, {0, 0, 0, 0}};
  a.regs[reg] = value;
  return a;
}

// Each query reads its own bit: set alone it answers 1, and every other bit
// of both feature registers set leaves it at 0.
TEST(CpuQueries, FeatureBitsOfLeaf1) {
  for (const FeatureBit& f : kFeatureBits) {
    {
      Scope cpu(With(ReferenceVendor({}, 1), Leaf1(f.reg, Mask(f.bit))));
      EXPECT_EQ(f.query(), 1) << f.name;
    }
    Answer others{1, 0, {-1, -1, -1, -1}};
    // The other feature register stays all ones, so reading the right bit number from the wrong
    // register fails too. For HasSse3, ECX becomes 0xFFFFFFFE while bit 0 of EDX is still set.
    others.regs[f.reg] = ~Mask(f.bit);
    Scope cpu(With(ReferenceVendor({}, 1), others));
    EXPECT_EQ(f.query(), 0) << f.name;
  }
}

TEST(CpuQueries, HyperThreadingNeedsSeveralLogicalProcessors) {
  struct Case {
    int32_t ebx, edx, expected;
  };
  // The logical processor count is (ebx >> 16) & 0xFF and must exceed one: 0x00020000 gives 2,
  // while 0xFF01FFFF gives 1 despite its many other bits.
  const Case cases[] = {
      {0x00020000, Mask(28), 1},
      {0x00010000, Mask(28), 0},                         // one logical processor
      {static_cast<int32_t>(0xFF01FFFFu), Mask(28), 0},  // only bits 16..23 count
      {static_cast<int32_t>(0x00FF0000u), Mask(28), 1},
      {0x00080000, ~Mask(28), 0},  // no feature bit
  };
  for (const Case& c : cases) {
    Scope cpu(With(ReferenceVendor({}, 1), {1, 0, {0, c.ebx, 0, c.edx}}));
    EXPECT_EQ(HasHyperThreading(), c.expected) << std::hex << c.ebx << " " << c.edx;
  }
}

// Extended leaves compare as unsigned numbers: a processor whose leaf
// 0x80000000 answers a small number has no leaf 0x80000001.
TEST(CpuQueries, LongModeOnlyWhereTheExtendedLeafExists) {
  struct Case {
    uint32_t highestExtended;
    int32_t edx, expected;
  };
  // The row with 5 catches a signed comparison: as signed numbers 5 is greater than 0x80000001,
  // which is negative, so the missing leaf would seem to exist.
  const Case cases[] = {
      {0x80000001u, Mask(29), 1},  {0x80000008u, Mask(29), 1}, {0xFFFFFFFFu, Mask(29), 1},
      {0x80000008u, ~Mask(29), 0}, {0x80000000u, Mask(29), 0}, {0x00000005u, Mask(29), 0},
      {0u, Mask(29), 0},
  };
  for (const Case& c : cases) {
    auto answers =
        With(OtherVendor({}, 1), {kExtendedMax, 0, {int32_t(c.highestExtended), 0, 0, 0}});
    // Leaf 0x80000001 is scripted even where the highest leaf excludes it, so in those rows only
    // the range check can produce the 0.
    Scope cpu(With(answers, {kExtendedFeatures, 0, {0, 0, 0, c.edx}}));
    EXPECT_EQ(HasLongMode(), c.expected) << std::hex << c.highestExtended;
  }
}

TEST(CpuQueries, CoreCountFromLeaf4) {
  {
    Scope cpu(ReferenceVendor({}, 8));
    EXPECT_EQ(GetCoreCount(), 8);
  }
  {
    // The count field is bits 26..31; the bits below are other fields.
    Scope cpu(With(ReferenceVendor({}, 1), {4, 0, {static_cast<int32_t>(0xFFFFFFFFu), 0, 0, 0}}));
    // The field holds the count less one: six set bits are 63, hence 64 cores. A signed shift
    // without a mask would give -1 and so a count of 0.
    EXPECT_EQ(GetCoreCount(), 64);
  }
  {
    // Without leaf 4 the processor has one core, whatever leaf 4 would say.
    auto answers = With(ReferenceVendor({}, 8), {0, 0, {3, 0x756E6547, 0x6C65746E, 0x49656E69}});
    Scope cpu(answers);
    EXPECT_EQ(GetMaxCpuidLeaf(), 3);
    EXPECT_EQ(GetCoreCount(), 1);
    EXPECT_EQ(scripted_cpuid::Calls(4), 0);
  }
}

TEST(CpuQueries, ReferenceVendorNeedsAllThreeRegisters) {
  struct Case {
    int32_t ebx, ecx, edx, expected;
  };
  const Case cases[] = {
      {0x756E6547, 0x6C65746E, 0x49656E69, 1},
      {0x756E6547, 0x49656E69, 0x6C65746E, 0},  // EDX and ECX exchanged
      {0x756E6547, 0x6C65746E, 0, 0},
      {0, 0x6C65746E, 0x49656E69, 0},
  };
  for (const Case& c : cases) {
    // Leaf 0 alone is scripted, since the vendor check needs no other leaf.
    Scope cpu({{0, 0, {1, c.ebx, c.ecx, c.edx}}});
    EXPECT_EQ(IsReferenceVendor(), c.expected) << std::hex << c.ebx << c.ecx << c.edx;
  }
  Scope cpu(OtherVendor({}, 1));
  EXPECT_EQ(IsReferenceVendor(), 0);
  EXPECT_EQ(IsCpuidAvailable(), 1);
}

// ---- The real processor --------------------------------------------------

std::string VendorString(const int32_t leaf0[4]) {
  std::string s;
  // The vendor name runs through EBX, EDX, ECX, which are indices 1, 3, 2, with the low byte of
  // each register first. 0x756E6547 therefore contributes the bytes 0x47, 0x65, 0x6E, 0x75.
  for (int32_t reg : {1, 3, 2}) {
    for (int32_t b = 0; b < 4; ++b)
      s += static_cast<char>((uint32_t(leaf0[reg]) >> (8 * b)) & 0xff);
  }
  return s;
}

TEST(RealProcessor, QueriesAgreeWithTheKernel) {
  const KernelCpuReport report = ReadKernelCpuReport();
  SKIP_WITHOUT_KERNEL_REPORT(report);
  for (const FeatureBit& f : kFeatureBits) {
    EXPECT_EQ(f.query(), report.Has(f.kernelFlag) ? 1 : 0) << f.name;
  }
  EXPECT_EQ(HasLongMode(), report.Has("lm") ? 1 : 0);
  // A negative level means there is nothing to compare with, so the check is left out.
  if (report.cpuidLevel >= 0) {
    EXPECT_EQ(GetMaxCpuidLeaf(), report.cpuidLevel);
  }

  int32_t leaf0[4];
  CpuidInstruction(leaf0, 0, 0);
  EXPECT_EQ(VendorString(leaf0), report.vendor);
  EXPECT_EQ(IsReferenceVendor(), report.vendor == ReferenceVendorName() ? 1 : 0);
  EXPECT_GE(GetCoreCount(), 1);
}

// Needs no kernel report, so it still compares the two ways of reading the processor where the
// test above is skipped.
TEST(RealProcessor, CpuInfoAgreesWithTheQueries) {
  CpuInfo info;
  GetCpuInfo(&info);
  int32_t leaf1[4];
  CpuidInstruction(leaf1, 1, 0);
  EXPECT_EQ(info.featureEdx, leaf1[3]);
  EXPECT_EQ(info.hasMmx, HasMmx());
  EXPECT_EQ(info.hasSse, HasSse());
  EXPECT_EQ(info.hasSse2, HasSse2());
  EXPECT_EQ(info.hasHyperThreading, HasHyperThreading());
  EXPECT_EQ(info.hasSse3, HasSse3());
  EXPECT_EQ(info.hasLongMode, HasLongMode());
  EXPECT_EQ(info.hasSsse3, HasSsse3());
  EXPECT_EQ(info.coreCount, GetCoreCount());
  EXPECT_EQ(info.hasSse41, HasSse41());
  EXPECT_EQ(info.hasSse42, HasSse42());
}

// When the save area says the mode exists, switching it on must work and
// must make a denormal operand count as zero.
TEST(RealProcessor, DenormalsAreZeroWhenReported) {
  const int32_t supported = HasDenormalsAreZero();
  ASSERT_TRUE(supported == 0 || supported == 1);
  if (supported == 0) GTEST_SKIP() << "this processor reports no denormals-are-zero mode";
  // 1e-40 lies below the smallest normal float, about 1.18e-38. The volatile operands keep the
  // compiler from computing the products itself, which would bypass the mode set at run time.
  volatile float denormal = 1e-40f;
  volatile float one = 1.0f;
  EXPECT_NE(denormal * one, 0.0f);
  const unsigned int saved = _mm_getcsr();
  // Bit 6 of MXCSR is the denormals-are-zero mode. Setting it on a processor that lacks the mode
  // raises a fault, which is why the skip above must come first.
  _mm_setcsr(saved | (1u << 6));
  const float product = denormal * one;
  // Restored before the comparison: with the mode still on, a denormal product would itself
  // compare equal to zero and the test could not fail.
  _mm_setcsr(saved);
  EXPECT_EQ(product, 0.0f);
}

TEST(RealProcessor, TimeStampCounterAdvances) {
  if (HasTsc() == 0) GTEST_SKIP() << "this processor reports no time-stamp counter";
  const int64_t first = ReadTimeStampCounter();
  int64_t later = first;
  // Stops at the first changed reading and gives up after a million, so a stuck counter fails the
  // test instead of hanging it.
  for (int32_t i = 0; i < 1000000 && later == first; ++i) later = ReadTimeStampCounter();
  EXPECT_GT(later, first);
}

}  // namespace
