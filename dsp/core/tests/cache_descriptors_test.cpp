// FindCacheDescriptor over caller tables, on scripted leaf-2 answers.
#include <gtest/gtest.h>

#include "dsp/core/cache_descriptors.h"
#include "dsp/core/tests/support/scripted_cpuid.h"

namespace {

using scripted_cpuid::Answer;
using scripted_cpuid::OtherVendor;
using scripted_cpuid::ReferenceVendor;
using scripted_cpuid::Scope;
using scripted_cpuid::With;

std::vector<Answer> Leaf2(uint32_t eax, uint32_t ebx, uint32_t ecx, uint32_t edx) {
  return With(ReferenceVendor({}, 1),
              {2, 0, {int32_t(eax), int32_t(ebx), int32_t(ecx), int32_t(edx)}});
}

int32_t FindOn(const std::vector<Answer>& cpu, const int32_t (*table)[2]) {
  Scope scripted(cpu);
  return FindCacheDescriptor(table);
}

TEST(FindCacheDescriptor, TerminatorFirstFindsNothing) {
  const int32_t table[][2] = {{0, 0}, {0x4d, 7}};
  EXPECT_EQ(FindOn(ReferenceVendor({0x4d, 0x22}, 1), table), -1);
  // And on this machine, whatever its leaf 2 reports.
  EXPECT_EQ(FindCacheDescriptor(table), -1);
}

// Table order decides, not the order of the reported bytes; rows after the
// terminator are never read.
TEST(FindCacheDescriptor, FirstMatchingRowWins) {
  const int32_t table[][2] = {{0x10, 1}, {0x22, 5}, {0x4d, 7}, {0, 0}, {0x30, 9}};
  struct Case {
    std::vector<uint8_t> descriptors;
    int32_t expected;
  };
  const Case cases[] = {
      {{0x4d, 0x22}, 5}, {{0x4d}, 7}, {{0x30}, -1}, {{0x11, 0x12}, -1}, {{0x22, 0x10}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindOn(ReferenceVendor(c.descriptors, 1), table), c.expected)
        << int(c.descriptors[0]);
  }
  // No vendor check here, unlike the cache-size query.
  EXPECT_EQ(FindOn(OtherVendor({0x4d}, 1), table), 7);
}

// Only the low byte of a key names a descriptor.
TEST(FindCacheDescriptor, KeyLowByteIsTheDescriptor) {
  const int32_t table[][2] = {{0x7F4d, -3}, {0, 0}};
  EXPECT_EQ(FindOn(ReferenceVendor({0x4d}, 1), table), -3);
}

TEST(FindCacheDescriptor, BytesOfEveryRegister) {
  const int32_t table[][2] = {{0x44, 1}, {0x33, 2}, {0x22, 3}, {0x11, 4}, {0, 0}};
  EXPECT_EQ(FindOn(Leaf2(0x00000001, 0x00000044, 0, 0), table), 1);
  EXPECT_EQ(FindOn(Leaf2(0x00000001, 0, 0x33000000, 0), table), 2);
  EXPECT_EQ(FindOn(Leaf2(0x00000001, 0, 0, 0x00220000), table), 3);
  EXPECT_EQ(FindOn(Leaf2(0x11000001, 0, 0, 0), table), 4);
}

TEST(FindCacheDescriptor, Bit31MarksARegisterEmpty) {
  const int32_t table[][2] = {{0x4d, 1}, {0x22, 2}, {0x33, 3}, {0, 0}};
  EXPECT_EQ(FindOn(Leaf2(0x80334d01u, 0x8000004du, 0x00002200, 0), table), 2);
  EXPECT_EQ(FindOn(Leaf2(0x80004d01u, 0x8000004du, 0x80002200u, 0x80000033u), table), -1);
  // Zero bytes are descriptor bytes too: a key with low byte 0 finds them,
  // unless every register is empty.
  const int32_t zeroKey[][2] = {{0x100, 6}, {0, 0}};
  EXPECT_EQ(FindOn(Leaf2(0x00000001, 0x80000000u, 0, 0x80000000u), zeroKey), 6);
  EXPECT_EQ(FindOn(Leaf2(0x80000001u, 0x80000000u, 0x80000000u, 0x80000000u), zeroKey), -1);
}

// The iteration count must be 1, or the descriptors are not all in one read.
TEST(FindCacheDescriptor, OtherIterationCountFindsNothing) {
  const int32_t table[][2] = {{0x4d, 1}, {0, 0}};
  for (uint32_t iterations : {0u, 2u, 0xFFu}) {
    EXPECT_EQ(FindOn(Leaf2(0x00004d00u | iterations, 0x4d, 0x4d, 0x4d), table), -1) << iterations;
  }
}

TEST(FindCacheDescriptor, NullTableFindsNothing) {
  EXPECT_EQ(FindOn(ReferenceVendor({0x4d}, 1), nullptr), -1);
}

}  // namespace
