// The cache-size query and the large-block paths that depend on it, run on a
// scripted processor: this machine's own leaf 2 may report no descriptors.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dsp/core/cache_size.h"
#include "dsp/core/tests/column_ops.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/core/tests/support/scripted_cpuid.h"

namespace {

using scripted_cpuid::Calls;
using scripted_cpuid::OtherVendor;
using scripted_cpuid::ReferenceVendor;

TEST(CacheSize, TableOrderDecides) {
  scripted_cpuid::Scope cpu(ReferenceVendor({0x22, 0x4d}, 1));
  EXPECT_EQ(QueryCacheSize(), int64_t{16} << 20);
}

TEST(CacheSize, SizesFromCodes) {
  const std::vector<std::pair<uint8_t, int64_t>> cases = {
      {0x4c, int64_t{12} << 20}, {0x48, int64_t{3} << 20}, {0x25, int64_t{2} << 20},
      {0x87, int64_t{1} << 20},  {0x43, int64_t{512} << 10}, {0x01, 0}};
  for (const auto& [descriptor, bytes] : cases) {
    scripted_cpuid::Scope cpu(ReferenceVendor({descriptor}, 1));
    EXPECT_EQ(QueryCacheSize(), bytes) << std::hex << int(descriptor);
  }
}

TEST(CacheSize, UnknownForOtherVendorOrUnusableLeaf) {
  {
    scripted_cpuid::Scope cpu(OtherVendor({0x4d}, 1));
    EXPECT_EQ(QueryCacheSize(), 0);
    EXPECT_EQ(Calls(2), 0);
  }
  {
    auto answers = ReferenceVendor({0x4d}, 1);
    answers[1].regs[0] = (answers[1].regs[0] & ~0xff) | 2;  // two iterations needed
    scripted_cpuid::Scope cpu(answers);
    EXPECT_EQ(QueryCacheSize(), 0);
  }
  {
    // Registers with bit 31 set hold no descriptors.
    auto answers = ReferenceVendor({}, 1);
    answers[1].regs[1] = static_cast<int32_t>(0x8000004du);
    answers[1].regs[2] = 0x00002200;
    scripted_cpuid::Scope cpu(answers);
    EXPECT_EQ(QueryCacheSize(), int64_t{512} << 10);
  }
}

class LargeBlocks : public testing::TestWithParam<ColumnOps> {};

// From the threshold on, the zero fill asks for the cache size; with a
// 512 KiB cache the block streams past it, and the result is still exact.
TEST_P(LargeBlocks, ZeroFillQueriesAboveThreshold) {
  const ColumnOps& ops = GetParam();
  scripted_cpuid::Scope cpu(ReferenceVendor({0x22}, 2));
  for (int64_t n : {int64_t{524288}, int64_t{524289}, int64_t{1 << 21} + 37}) {
    for (int32_t offset : {0, 3, 16}) {
      GuardedBuffer b(n + (offset == 0 ? 0 : 16), offset);
      b.Fill(0x3c);
      scripted_cpuid::Install(ReferenceVendor({0x22}, 2));
      ops.zeroBytes(b.Bytes(), b.Size());
      // The aligning prologue takes up to 15 bytes before the size test.
      const int64_t after = b.Size() - (offset == 0 ? 0 : 16 - offset);
      EXPECT_EQ(Calls(2) > 0, after > 524288) << n << " " << offset;
      for (int64_t i = 0; i < b.Size(); ++i) ASSERT_EQ(b.Bytes()[i], 0) << n << " " << i;
      ASSERT_TRUE(b.GuardsIntact());
    }
  }
}

TEST_P(LargeBlocks, CopyQueriesFromItsThreshold) {
  const ColumnOps& ops = GetParam();
  const int64_t threshold = ops.column == 1 ? 524288 : 1048576;
  for (int64_t n : {threshold - 1, threshold, threshold + (1 << 20) + 77}) {
    for (const auto& [so, dof] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {4, 0}, {5, 0}, {8, 0}}) {
      GuardedBuffer src(n, so), dst(n, dof);
      src.FillPattern(uint32_t(n + so));
      // A 1 MiB cache shared by 4 cores: column 1 streams from 128 KiB up,
      // columns 2 and 3 from 512 KiB.
      scripted_cpuid::Scope cpu(ReferenceVendor({0x23}, 4));
      ops.copyBytes(src.Bytes(), dst.Bytes(), n);
      EXPECT_EQ(Calls(2) > 0, n >= threshold) << n;
      ASSERT_EQ(std::memcmp(src.Bytes(), dst.Bytes(), size_t(n)), 0) << n << " " << so;
      ASSERT_TRUE(dst.GuardsIntact());
    }
  }
}

TEST_P(LargeBlocks, OtherVendorCopiesWithoutCacheQuery) {
  const ColumnOps& ops = GetParam();
  scripted_cpuid::Scope cpu(OtherVendor({0x4d}, 1));
  const int64_t n = (3 << 20) + 5;
  GuardedBuffer src(n, 4), dst(n, 0), zero(n, 0);
  src.FillPattern(9);
  ops.copyBytes(src.Bytes(), dst.Bytes(), n);
  ops.zeroBytes(zero.Bytes(), n);
  EXPECT_EQ(Calls(2), 0);
  EXPECT_EQ(std::memcmp(src.Bytes(), dst.Bytes(), size_t(n)), 0);
  for (int64_t i = 0; i < n; ++i) ASSERT_EQ(zero.Bytes()[i], 0);
}

// Column 0 never asks for the cache.
INSTANTIATE_TEST_SUITE_P(SimdColumns, LargeBlocks,
                         testing::ValuesIn(kSimdColumnsBegin, kSimdColumnsEnd), ColumnName);

}  // namespace
