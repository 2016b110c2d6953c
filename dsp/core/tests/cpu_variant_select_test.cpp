// The two column selectors and their mapping tables.
#include <gtest/gtest.h>

#include <climits>

#include "dsp/core/cpu_queries.h"
#include "dsp/core/cpu_variant_select.h"
#include "dsp/core/tests/support/scripted_cpuid.h"
#include "dsp/dsp.h"

namespace {

using scripted_cpuid::Answer;
using scripted_cpuid::With;

constexpr int32_t kRejected = -1;

struct Mapping {
  CpuTypeCode code;
  int32_t detected;  // SelectCpuVariant's column
  int32_t chosen;    // SetCpuVariant's column, or kRejected
};

// Every code the selectors list, and a few they do not.
// clang-format off
const Mapping kMappings[] = {
    {0x20, 1, 1}, {0x21, 2, 2}, {0x22, 2, 2}, {0x24, 2, 2}, {0x23, 3, 3}, {0x25, 3, 3},
    {0x42, 1, kRejected}, {0x43, 2, 2}, {0x44, 3, 3}, {0x45, 3, 3},
    {0x40, 0, kRejected}, {0x41, 0, kRejected}, {0, 0, 0}, {0x60, 0, 0}, {-1, 0, 0},
    // Not listed.
    {0x26, 0, kRejected}, {0x1F, 0, kRejected}, {0x46, 0, kRejected}, {0x61, 0, kRejected},
    {1, 0, kRejected}, {-2, 0, kRejected}, {INT32_MAX, 0, kRejected}, {INT32_MIN, 0, kRejected},
};
// clang-format on

// Every test leaves the column as the library starts it.
class Selectors : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CpuVariantIndex, 0); }
  void TearDown() override { CpuVariantIndex = 0; }
};

// Each test runs in a process of its own, so this is the index at load. On
// this machine detection picks a column other than 0, which shows that
// nothing selected one.
TEST_F(Selectors, NoColumnIsChosenAtLoad) {
  EXPECT_EQ(CpuVariantIndex, 0);
  RecordProperty("detected_column", DetectedCpuColumn(DetectCpuType()));
}

TEST_F(Selectors, MappingTables) {
  for (const Mapping& m : kMappings) {
    EXPECT_EQ(DetectedCpuColumn(m.code), m.detected) << std::hex << m.code;
    EXPECT_EQ(ChosenCpuColumn(m.code), m.chosen) << std::hex << m.code;
  }
  EXPECT_EQ(kCpuCodeRejected, kRejected);
}

// From every starting column: an accepted code sets its column, a rejected
// one leaves the column where it was.
TEST_F(Selectors, SetCpuVariantFollowsItsColumn) {
  for (const Mapping& m : kMappings) {
    for (int32_t start = 0; start < CpuVariantColumns; ++start) {
      CpuVariantIndex = start;
      const int32_t status = SetCpuVariant(m.code);
      if (m.chosen == kRejected) {
        EXPECT_EQ(status, WarnCpuCodeRejected) << std::hex << m.code;
        EXPECT_EQ(CpuVariantIndex, start) << std::hex << m.code;
      } else {
        EXPECT_EQ(status, StatusOk) << std::hex << m.code;
        EXPECT_EQ(CpuVariantIndex, m.chosen) << std::hex << m.code;
      }
    }
  }
}

int32_t Signature(int32_t familyField, int32_t modelField, int32_t extendedModel) {
  return modelField << 4 | familyField << 8 | extendedModel << 16;
}

std::vector<Answer> WithLeaf1(std::vector<Answer> cpu, int32_t signature, int32_t ecx,
                              int32_t edx) {
  return With(std::move(cpu), {1, 0, {signature, 0, ecx, edx}});
}

constexpr int32_t kEveryEcx = 1 << 0 | 1 << 9 | 1 << 19 | 1 << 20;
constexpr int32_t kEveryEdx = 1 << 25 | 1 << 26;

// SelectCpuVariant on processors of every detectable code, starting from a
// column that none of them keeps by chance.
TEST_F(Selectors, SelectCpuVariantSetsTheDetectedColumn) {
  using scripted_cpuid::OtherVendor;
  using scripted_cpuid::ReferenceVendor;
  struct Case {
    std::vector<Answer> cpu;
    CpuTypeCode code;
    int32_t column, status;
  };
  const auto longMode = [](std::vector<Answer> cpu) {
    cpu =
        With(std::move(cpu),
             {static_cast<int32_t>(0x80000000u), 0, {static_cast<int32_t>(0x80000001u), 0, 0, 0}});
    return With(std::move(cpu), {static_cast<int32_t>(0x80000001u), 0, {0, 0, 0, 1 << 29}});
  };
  const Case cases[] = {
      {WithLeaf1(ReferenceVendor({}, 2), Signature(6, 15, 0), kEveryEcx, kEveryEdx), 0x21, 2, 0},
      {WithLeaf1(ReferenceVendor({}, 4), Signature(6, 15, 0), kEveryEcx, kEveryEdx), 0x22, 2, 0},
      {WithLeaf1(ReferenceVendor({}, 1), Signature(6, 0xA, 1), kEveryEcx, kEveryEdx), 0x23, 3, 0},
      {WithLeaf1(ReferenceVendor({}, 1), Signature(6, 0xC, 1), 0, kEveryEdx), 0x24, 2, 0},
      {WithLeaf1(ReferenceVendor({}, 1), Signature(6, 7, 1), 0, 0), 0x44, 3, 0},
      {WithLeaf1(ReferenceVendor({}, 1), Signature(15, 4, 0), kEveryEcx, kEveryEdx), 0x42, 1, 0},
      {WithLeaf1(ReferenceVendor({}, 1), Signature(6, 0xE, 2), kEveryEcx, kEveryEdx), 0x45, 3, 0},
      {WithLeaf1(OtherVendor({}, 1), Signature(6, 0xE, 2), kEveryEcx, kEveryEdx), 0x45, 3, 20},
      {WithLeaf1(OtherVendor({}, 1), 0, 1 << 19, 0), 0x44, 3, 20},
      {WithLeaf1(OtherVendor({}, 1), 0, 1 << 9, 0), 0x43, 2, 20},
      {WithLeaf1(OtherVendor({}, 1), 0, 1 << 0, kEveryEdx), 0x42, 1, 20},
      {WithLeaf1(ReferenceVendor({}, 1), 0, 0, kEveryEdx), 0x41, 0, 0},
      {WithLeaf1(OtherVendor({}, 1), 0, 0, 1 << 25), 0x40, 0, 20},
      {longMode(WithLeaf1(OtherVendor({}, 1), 0, 0, 0)), 0x60, 0, 20},
      {WithLeaf1(ReferenceVendor({}, 1), 0, 0, 0), 0, 0, 0},
  };
  for (const Case& c : cases) {
    scripted_cpuid::Scope cpu(c.cpu);
    ASSERT_EQ(DetectCpuType(), c.code);
    const int32_t start = c.column == 0 ? 3 : 0;
    CpuVariantIndex = start;
    EXPECT_EQ(SelectCpuVariant(), c.status) << std::hex << c.code;
    EXPECT_EQ(CpuVariantIndex, c.column) << std::hex << c.code;
  }
}

TEST_F(Selectors, SelectCpuVariantOnThisMachine) {
  const int32_t expectedColumn = DetectedCpuColumn(DetectCpuType());
  const int32_t expectedStatus = IsReferenceVendor() == 1 ? StatusOk : WarnOtherVendor;
  EXPECT_EQ(SelectCpuVariant(), expectedStatus);
  EXPECT_EQ(CpuVariantIndex, expectedColumn);
  RecordProperty("column", CpuVariantIndex);
}

}  // namespace
