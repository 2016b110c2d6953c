/*
 * Checks the aligned allocator through a probe that records each raw request and release. Every
 * test opens a probe scope first and then compares the recorded sizes, counts and pointers with
 * what the allocator returned.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "dsp/core/aligned_alloc.h"
#include "dsp/core/tests/support/counting_memory_table.h"
#include "dsp/dsp.h"

namespace {

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(AlignedAlloc, LaysOutBackPointerBelowAlignedBlock) {
  memory_probe::Scope probe;
  for (int32_t bytes : {1, 7, 32, 1000, 65536}) {
    void* block = AlignedAlloc(bytes);
    ASSERT_NE(block, nullptr);
    const auto& c = memory_probe::Get();
    EXPECT_EQ(c.lastRequest, uint64_t(bytes) + 40);
    EXPECT_EQ(Address(block) % 32, 0u);
    // Read before AlignedFree, because the slot belongs to the block being released.
    void* raw = static_cast<void**>(block)[-1];
    EXPECT_EQ(raw, c.lastBlock);
    const uintptr_t slack = Address(block) - Address(raw);
    // The gap must hold the 8-byte back pointer, and reaching a 32-byte boundary adds at most 31,
    // hence 39.
    EXPECT_GE(slack, 8u);
    EXPECT_LE(slack, 39u);
    // The user block ends inside the raw block.
    EXPECT_LE(Address(block) + bytes, Address(raw) + bytes + 40);
    AlignedFree(block);
    EXPECT_EQ(memory_probe::Get().lastReleased, raw);
  }
}

TEST(AlignedAlloc, RefusesNonPositiveCountsWithoutAsking) {
  memory_probe::Scope probe;
  for (int32_t n : {0, -1, -40, INT32_MIN}) {
    EXPECT_EQ(AlignedAlloc(n), nullptr);
    EXPECT_EQ(AlignedAllocFloats(n), nullptr);
  }
  // A zero count shows that the refusal happens before the allocator is called.
  EXPECT_EQ(memory_probe::Get().allocations, 0);
}

TEST(AlignedAlloc, FloatRequestIsComputedIn64Bits) {
  memory_probe::Scope probe;
  // The limit makes the probe refuse these sizes while still recording them. 2^30 floats are 2^32
  // bytes, which would wrap to 0 in 32 bits.
  memory_probe::RefuseAbove(uint64_t{1} << 31);
  EXPECT_EQ(AlignedAllocFloats(1 << 30), nullptr);
  EXPECT_EQ(memory_probe::Get().lastRequest, (uint64_t{1} << 32) + 40);
  EXPECT_EQ(AlignedAllocFloats(INT32_MAX), nullptr);
  EXPECT_EQ(memory_probe::Get().lastRequest, 4 * uint64_t{INT32_MAX} + 40);
  EXPECT_EQ(AlignedAlloc(INT32_MAX), nullptr);
  EXPECT_EQ(memory_probe::Get().lastRequest, uint64_t{INT32_MAX} + 40);
}

TEST(AlignedAlloc, FloatBlocksAreAlignedAndReleasedThroughBackPointer) {
  memory_probe::Scope probe;
  float* block = AlignedAllocFloats(3);
  ASSERT_NE(block, nullptr);
  // Three floats take 12 bytes, plus the 40 extra.
  EXPECT_EQ(memory_probe::Get().lastRequest, 52u);
  EXPECT_EQ(Address(block) % 32, 0u);
  void* raw = reinterpret_cast<void**>(block)[-1];
  AlignedFree(block);
  EXPECT_EQ(memory_probe::Get().releases, 1);
  EXPECT_EQ(memory_probe::Get().lastReleased, raw);
}

TEST(AlignedAlloc, FailedAllocatorGivesNull) {
  memory_probe::Scope probe;
  memory_probe::FailAfter(0);
  EXPECT_EQ(AlignedAlloc(16), nullptr);
  EXPECT_EQ(AlignedAllocFloats(16), nullptr);
  // Refused requests are counted too.
  EXPECT_EQ(memory_probe::Get().allocations, 2);
}

TEST(AlignedFree, IgnoresNull) {
  memory_probe::Scope probe;
  AlignedFree(nullptr);
  EXPECT_EQ(memory_probe::Get().releases, 0);
}

}  // namespace
