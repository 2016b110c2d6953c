// Byte routines of every column against plain loops, over a table of lengths
// and alignments, with guard bytes that must stay untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dsp/core/tests/column_ops.h"
#include "dsp/core/tests/support/guarded_buffer.h"

namespace {

// Lengths at the routines' path boundaries: small sizes, the cache-query and
// large-copy thresholds, and whole 256 KiB chunks of the streaming paths.
std::vector<int64_t> LargeLengths() {
  // The values are 1 to 5 chunks of 262144 bytes, with one byte less and one more tried around
  // 524288 and 1048576.
  return {262144, 524287, 524288, 524289, 786432, 1048575, 1048576, 1048577, 1310720};
}

const int32_t kLargeOffsets[] = {0, 1, 4, 8, 12, 16, 20, 31};

class ColumnBytes : public testing::TestWithParam<ColumnOps> {};

// Records the index of the first nonzero byte, so a failure prints where zeroing went wrong
// instead of one message per byte. The before value serves the message only.
void ExpectZeroed(GuardedBuffer& b, uint8_t before, const char* what) {
  const uint8_t* p = b.Bytes();
  int64_t bad = -1;
  for (int64_t i = 0; i < b.Size() && bad < 0; ++i) {
    if (p[i] != 0) bad = i;
  }
  EXPECT_EQ(bad, -1) << what << " length " << b.Size() << " (was " << int(before) << ")";
  EXPECT_TRUE(b.GuardsIntact()) << what << " length " << b.Size();
}

TEST_P(ColumnBytes, ZeroBytesMatchesPlainLoop) {
  const ColumnOps& ops = GetParam();
  for (int64_t n = 1; n <= 300; ++n) {
    for (int32_t offset = 0; offset < 32; ++offset) {
      GuardedBuffer b(n, offset);
      // A nonzero fill is needed for a skipped byte to show.
      b.Fill(0x5c);
      EXPECT_EQ(ops.zeroBytes(b.Bytes(), n), b.Bytes());
      ExpectZeroed(b, 0x5c, "small");
      // Stops at the first bad case; otherwise a broken routine could report failures for all 9600
      // pairs of length and offset.
      if (HasFailure()) return;
    }
  }
  for (int64_t n : LargeLengths()) {
    for (int32_t offset : kLargeOffsets) {
      GuardedBuffer b(n, offset);
      b.Fill(0x5c);
      ops.zeroBytes(b.Bytes(), n);
      ExpectZeroed(b, 0x5c, "large");
      if (HasFailure()) return;
    }
  }
}

void ExpectCopied(const GuardedBuffer& src, GuardedBuffer& dst, const char* what, int32_t so,
                  int32_t dof) {
  const int64_t n = src.Size();
  // The cast is there because Bytes() has no const overload; the source is only read. The guards
  // are checked on the destination alone.
  const bool same = std::memcmp(const_cast<GuardedBuffer&>(src).Bytes(), dst.Bytes(), n) == 0;
  EXPECT_TRUE(same) << what << " length " << n << " offsets " << so << "/" << dof;
  EXPECT_TRUE(dst.GuardsIntact()) << what << " length " << n << " offsets " << so << "/" << dof;
}

TEST_P(ColumnBytes, CopyBytesMatchesPlainLoop) {
  const ColumnOps& ops = GetParam();
  for (int64_t n = 1; n <= 300; ++n) {
    for (int32_t so = 0; so < 32; ++so) {
      GuardedBuffer src(n, so);
      // Offsets stay below 32, so each pair of length and offset gets its own seed: length 2 at
      // offset 5 gives 69.
      src.FillPattern(uint32_t(n * 32 + so));
      for (int32_t dof = 0; dof < 32; ++dof) {
        GuardedBuffer dst(n, dof);
        // Clears the destination to a known value so that bytes left uncopied differ from the
        // pattern. The large cases below rely on the guard value the constructor left in the
        // region.
        dst.Fill(0x11);
        EXPECT_EQ(ops.copyBytes(src.Bytes(), dst.Bytes(), n), dst.Bytes());
        ExpectCopied(src, dst, "small", so, dof);
        if (HasFailure()) return;
      }
    }
  }
  for (int64_t n : LargeLengths()) {
    for (int32_t so : kLargeOffsets) {
      GuardedBuffer src(n, so);
      src.FillPattern(uint32_t(n + so));
      for (int32_t dof : kLargeOffsets) {
        GuardedBuffer dst(n, dof);
        ops.copyBytes(src.Bytes(), dst.Bytes(), n);
        ExpectCopied(src, dst, "large", so, dof);
        if (HasFailure()) return;
      }
    }
  }
}

// Moves within one buffer: source and destination a few bytes apart either
// way, against memmove.
class SimdColumnBytes : public testing::TestWithParam<ColumnOps> {};

TEST_P(SimdColumnBytes, MoveBytesHandlesOverlapBothWays) {
  const ColumnOps& ops = GetParam();
  // With the source at byte 100, destinations run from byte 35 to byte 200. The region is n + 200
  // bytes, so a shift of 100 ends exactly at its last byte and touches the guard if it overruns.
  const int32_t shifts[] = {-65, -33, -32, -17, -16, -5, -4, -1, 0, 1, 3, 4, 8, 15, 16, 31, 32, 64, 100};
  std::vector<int64_t> lengths;
  for (int64_t n = 1; n <= 200; ++n) lengths.push_back(n);
  for (int64_t n : {511, 4096, 65537}) lengths.push_back(n);
  for (int64_t n : lengths) {
    for (int32_t base = 0; base < 16; ++base) {
      for (int32_t shift : shifts) {
        GuardedBuffer b(n + 200, base);
        b.FillPattern(uint32_t(n * 7 + base));
        // The snapshot is taken before the move and covers the whole region. Comparing all of it
        // also catches stray writes between the moved block and the guards.
        std::vector<uint8_t> expect(b.Bytes(), b.Bytes() + b.Size());
        const int64_t from = 100, to = 100 + shift;
        std::memmove(expect.data() + to, expect.data() + from, size_t(n));
        ops.moveBytes(b.Bytes() + from, b.Bytes() + to, n);
        ASSERT_EQ(std::memcmp(expect.data(), b.Bytes(), size_t(b.Size())), 0)
            << "length " << n << " base " << base << " shift " << shift;
        ASSERT_TRUE(b.GuardsIntact());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllColumns, ColumnBytes, testing::ValuesIn(kColumns), ColumnName);
// The overlap test runs only over the columns between these two bounds, while the zero and copy
// tests run over all of kColumns.
INSTANTIATE_TEST_SUITE_P(SimdColumns, SimdColumnBytes,
                         testing::ValuesIn(kSimdColumnsBegin, kSimdColumnsEnd), ColumnName);

}  // namespace
