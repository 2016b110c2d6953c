// GetCpuInfo's twenty fields, in their order, on scripted processors.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "dsp/core/cpu_info.h"
#include "dsp/core/tests/support/scripted_cpuid.h"

namespace {

using scripted_cpuid::Answer;
using scripted_cpuid::Scope;

using Fields = std::array<int32_t, 20>;

static_assert(sizeof(CpuInfo) == 20 * sizeof(int32_t));

Fields InfoAfter(const std::vector<Answer>& answers, int32_t prefill) {
  CpuInfo info;
  Fields before;
  before.fill(prefill);
  std::memcpy(&info, before.data(), sizeof info);
  Scope cpu(answers);
  GetCpuInfo(&info);
  Fields after;
  std::memcpy(after.data(), &info, sizeof info);
  return after;
}

constexpr int32_t kVendorEbx = 0x756E6547, kVendorEcx = 0x6C65746E, kVendorEdx = 0x49656E69;

// Two processors whose flags are each other's complement, so that every flag
// field must come from its own bit.
TEST(CpuInfo, FieldsInOrder) {
  {
    // stepping 5, model 0xA, family 6, type 2, extended model 3, family 0x12
    const int32_t eax1 = 0x5 | 0xA << 4 | 0x6 << 8 | 0x2 << 12 | 0x3 << 16 | 0x12 << 20;
    const int32_t edx1 = 1 << 23 | 1 << 26 | 1 << 28 | 1 << 4;  // MMX, SSE2, HT, TSC
    const int32_t ecx1 = 1 << 0 | 1 << 19;                      // SSE3, SSE4.1
    const std::vector<Answer> cpu = {
        {0, 0, {4, kVendorEbx, kVendorEcx, kVendorEdx}},
        {1, 0, {eax1, 0x00020000, ecx1, edx1}},
        {2, 0, {0x00665501, 0x11, 0x22, 0x11223344}},
        {4, 0, {5 << 26, 0, 0, 0}},
        {static_cast<int32_t>(0x80000000u), 0, {static_cast<int32_t>(0x80000001u), 0, 0, 0}},
        {static_cast<int32_t>(0x80000001u), 0, {0, 0, 0, 1 << 29}},
    };
    // clang-format off
    const Fields expected = {6, 5, 0xA, 2, edx1,
                             0x00665501, 0x11223344, 1, 0x7777, 0,
                             1, 1, 1, 1, 0,
                             6, 1, 0, 0x12, 3};
    // clang-format on
    EXPECT_EQ(InfoAfter(cpu, 0x7777), expected);
  }
  {
    // stepping 0xC, model 3, family 0xF, type 1, extended model 0xE, family 0xA5
    const int32_t eax1 = 0xC | 0x3 << 4 | 0xF << 8 | 0x1 << 12 | 0xE << 16 | 0xA5 << 20;
    const int32_t edx1 = 1 << 25;           // SSE only
    const int32_t ecx1 = 1 << 9 | 1 << 20;  // SSSE3, SSE4.2
    const std::vector<Answer> cpu = {
        {0, 0, {2, kVendorEbx, kVendorEcx, kVendorEdx}},  // no leaf 4: one core
        {1, 0, {eax1, 0x00080000, ecx1, edx1}},           // 8 logical, but no HT bit
        {2, 0, {static_cast<int32_t>(0x80000001u), 0, 0, -7}},
        {4, 0, {15 << 26, 0, 0, 0}},
        {static_cast<int32_t>(0x80000000u), 0, {static_cast<int32_t>(0x80000000u), 0, 0, 0}},
        {static_cast<int32_t>(0x80000001u), 0, {0, 0, 0, 1 << 29}},
    };
    // clang-format off
    const Fields expected = {0xF, 0xC, 3, 1, edx1,
                             static_cast<int32_t>(0x80000001u), -7, 0, -1, 1,
                             0, 0, 0, 0, 1,
                             1, 0, 1, 0xA5, 0xE};
    // clang-format on
    EXPECT_EQ(InfoAfter(cpu, -1), expected);
  }
}

TEST(CpuInfo, NullRecordIsIgnored) {
  Scope cpu(scripted_cpuid::ReferenceVendor({}, 1));
  GetCpuInfo(nullptr);
  EXPECT_EQ(scripted_cpuid::Calls(1), 0);
}

}  // namespace
