// The two column selectors against their table, on scripted processors of
// every detectable code and on this machine.
#include <gtest/gtest.h>

#include <climits>

#include "dsp/core/cpu_variant_select.h"
#include "dsp/core/tests/kernel_cpu_report.h"
#include "dsp/core/tests/support/scripted_cpuid.h"
#include "dsp/dsp.h"

namespace {

using scripted_cpuid::Answer;
using scripted_cpuid::With;

constexpr int32_t kRejected = -1;
constexpr int32_t kNeverDetected = -2;

// The selectors' table, row by row: the codes of the row, the column that
// SelectCpuVariant sets for them and the one SetCpuVariant sets (or
// kRejected: status 21, the column kept).
struct Row {
  std::vector<CpuTypeCode> codes;
  int32_t selected;
  int32_t set;
};
const Row kTable[] = {
    {{0x20}, 1, 1},
    {{0x21, 0x22, 0x24}, 2, 2},
    {{0x23, 0x25}, 3, 3},
    {{0x42}, 1, kRejected},
    {{0x43}, 2, 2},
    {{0x44, 0x45}, 3, 3},
    {{0x40, 0x41}, 0, kRejected},
    {{0, 0x60}, 0, 0},
    {{-1}, kNeverDetected, 0},
};
// "Any other value": column 0, rejected.
const Row kAnyOther = {{0x26, 0x1F, 0x46, 0x61, 1, -2, INT32_MAX, INT32_MIN}, 0, kRejected};

const Row& RowOf(CpuTypeCode code) {
  for (const Row& row : kTable) {
    for (CpuTypeCode c : row.codes) {
      if (c == code) return row;
    }
  }
  return kAnyOther;
}

// Every test leaves the column as the library starts it.
class Selectors : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CpuVariantIndex, 0); }
  void TearDown() override { CpuVariantIndex = 0; }
};

// Each test runs in a process of its own, so this is the index at load.
// Detection on any processor with SSE3 would pick a column above 0, so the
// 0 shows that nothing selected one.
TEST_F(Selectors, NoColumnIsChosenAtLoad) {
  EXPECT_EQ(CpuVariantIndex, 0);
  const KernelCpuReport report = ReadKernelCpuReport();
  if (report.available && report.Has("pni")) {
    EXPECT_GE(RowOf(ExpectedCpuType(report)).selected, 1);
  }
}

// From every starting column: an accepted code sets its column, a rejected
// one leaves the column where it was.
TEST_F(Selectors, SetCpuVariantFollowsItsColumn) {
  std::vector<const Row*> rows;
  for (const Row& row : kTable) rows.push_back(&row);
  rows.push_back(&kAnyOther);
  for (const Row* row : rows) {
    for (CpuTypeCode code : row->codes) {
      for (int32_t start = 0; start < 4; ++start) {
        CpuVariantIndex = start;
        const int32_t status = SetCpuVariant(code);
        if (row->set == kRejected) {
          EXPECT_EQ(status, 21) << std::hex << code;
          EXPECT_EQ(CpuVariantIndex, start) << std::hex << code;
        } else {
          EXPECT_EQ(status, 0) << std::hex << code;
          EXPECT_EQ(CpuVariantIndex, row->set) << std::hex << code;
        }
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
    int32_t status;
  };
  const auto longMode = [](std::vector<Answer> cpu) {
    cpu =
        With(std::move(cpu),
             {static_cast<int32_t>(0x80000000u), 0, {static_cast<int32_t>(0x80000001u), 0, 0, 0}});
    return With(std::move(cpu), {static_cast<int32_t>(0x80000001u), 0, {0, 0, 0, 1 << 29}});
  };
  const Case cases[] = {
      {WithLeaf1(ReferenceVendor({}, 2), Signature(6, 15, 0), kEveryEcx, kEveryEdx), 0x21, 0},
      {WithLeaf1(ReferenceVendor({}, 4), Signature(6, 15, 0), kEveryEcx, kEveryEdx), 0x22, 0},
      {WithLeaf1(ReferenceVendor({}, 1), Signature(6, 0xA, 1), kEveryEcx, kEveryEdx), 0x23, 0},
      {WithLeaf1(ReferenceVendor({}, 1), Signature(6, 0xC, 1), 0, kEveryEdx), 0x24, 0},
      {WithLeaf1(ReferenceVendor({}, 1), Signature(6, 7, 1), 0, 0), 0x44, 0},
      {WithLeaf1(ReferenceVendor({}, 1), Signature(15, 4, 0), kEveryEcx, kEveryEdx), 0x42, 0},
      {WithLeaf1(ReferenceVendor({}, 1), Signature(6, 0xE, 2), kEveryEcx, kEveryEdx), 0x45, 0},
      {WithLeaf1(OtherVendor({}, 1), Signature(6, 0xE, 2), kEveryEcx, kEveryEdx), 0x45, 20},
      {WithLeaf1(OtherVendor({}, 1), 0, 1 << 19, 0), 0x44, 20},
      {WithLeaf1(OtherVendor({}, 1), 0, 1 << 9, 0), 0x43, 20},
      {WithLeaf1(OtherVendor({}, 1), 0, 1 << 0, kEveryEdx), 0x42, 20},
      {WithLeaf1(ReferenceVendor({}, 1), 0, 0, kEveryEdx), 0x41, 0},
      {WithLeaf1(OtherVendor({}, 1), 0, 0, 1 << 25), 0x40, 20},
      {longMode(WithLeaf1(OtherVendor({}, 1), 0, 0, 0)), 0x60, 20},
      {WithLeaf1(ReferenceVendor({}, 1), 0, 0, 0), 0, 0},
  };
  for (const Case& c : cases) {
    scripted_cpuid::Scope cpu(c.cpu);
    ASSERT_EQ(DetectCpuType(), c.code);
    const int32_t column = RowOf(c.code).selected;
    CpuVariantIndex = column == 0 ? 3 : 0;
    EXPECT_EQ(SelectCpuVariant(), c.status) << std::hex << c.code;
    EXPECT_EQ(CpuVariantIndex, column) << std::hex << c.code;
  }
}

// On this machine: the column of the code that the kernel's view of the
// processor implies, and status 0 only under the reference vendor's name.
TEST_F(Selectors, SelectCpuVariantOnThisMachine) {
  const KernelCpuReport report = ReadKernelCpuReport();
  SKIP_WITHOUT_KERNEL_REPORT(report);
  EXPECT_EQ(SelectCpuVariant(), report.vendor == ReferenceVendorName() ? 0 : 20);
  EXPECT_EQ(CpuVariantIndex, RowOf(ExpectedCpuType(report)).selected);
  RecordProperty("column", CpuVariantIndex);
}

}  // namespace
