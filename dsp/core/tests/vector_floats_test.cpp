// The checking float operations of every column: check order, results over
// lengths and alignments, overlapping moves, and 64-bit byte counts.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dsp/core/tests/column_ops.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/core/vector_checks.h"

namespace {

class ColumnFloats : public testing::TestWithParam<ColumnOps> {};

// Calls that are wrong in both ways show which check comes first: a null pointer with count 0 must
// report the pointer. A count of zero is an error here, not an empty success.
TEST_P(ColumnFloats, ChecksPointersBeforeCounts) {
  const ColumnOps& ops = GetParam();
  float data[4] = {1, 2, 3, 4};
  EXPECT_EQ(ops.zeroFloats(nullptr, 4), ErrNullPointer);
  EXPECT_EQ(ops.zeroFloats(nullptr, 0), ErrNullPointer);
  EXPECT_EQ(ops.zeroFloats(data, 0), ErrSize);
  EXPECT_EQ(ops.zeroFloats(data, -3), ErrSize);
  EXPECT_EQ(ops.zeroBytesChecked(nullptr, -1), ErrNullPointer);
  EXPECT_EQ(ops.zeroBytesChecked(data, 0), ErrSize);
  EXPECT_EQ(ops.scaleFloatsInPlace(2.0f, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(ops.scaleFloatsInPlace(2.0f, data, 0), ErrSize);
  for (auto op : {ops.copyFloats, ops.moveFloats}) {
    EXPECT_EQ(op(nullptr, data, 0), ErrNullPointer);
    EXPECT_EQ(op(data, nullptr, -1), ErrNullPointer);
    EXPECT_EQ(op(data, data + 1, 0), ErrSize);
    EXPECT_EQ(op(data, data + 1, INT32_MIN), ErrSize);
  }
  // A column may leave this entry null, in which case its checks are skipped.
  if (ops.scaleFloats != nullptr) {
    EXPECT_EQ(ops.scaleFloats(nullptr, 1.0f, data, 0), ErrNullPointer);
    EXPECT_EQ(ops.scaleFloats(data, 1.0f, nullptr, 4), ErrNullPointer);
    EXPECT_EQ(ops.scaleFloats(data, 0.0f, data, 0), ErrSize);
  }
  // Refused calls must not have written anything. The zero factor above helps, since a write that
  // slipped through would wipe a value.
  const float expect[4] = {1, 2, 3, 4};
  EXPECT_EQ(std::memcmp(data, expect, sizeof data), 0);
}

std::vector<int32_t> FloatLengths() {
  std::vector<int32_t> lengths;
  for (int32_t n = 1; n <= 300; ++n) lengths.push_back(n);
  // In bytes these are 4 times larger: 65536, 131072 and 262144 floats are 262144, 524288 and
  // 1048576 bytes, the same sizes the byte routine tests use.
  for (int32_t n : {65536, 131071, 131072, 131073, 262144, 262145}) lengths.push_back(n);
  return lengths;
}

// Short lengths try every offset from 0 to 31; long ones use the five listed in OffsetAt, whose
// index must stay below this count.
int32_t OffsetsFor(int32_t n) { return n <= 300 ? 32 : 5; }
int32_t OffsetAt(int32_t n, int32_t i) {
  static const int32_t large[] = {0, 2, 4, 8, 12};
  return n <= 300 ? i : large[i];
}

TEST_P(ColumnFloats, ZeroAndCopyFloatsAtAnyAlignment) {
  const ColumnOps& ops = GetParam();
  for (int32_t n : FloatLengths()) {
    for (int32_t i = 0; i < OffsetsFor(n); ++i) {
      // Pairs each source offset with one destination offset instead of trying the full grid. As 7
      // shares no factor with 32 or 5, every destination offset is still used once: for long
      // lengths the sources 0, 2, 4, 8, 12 meet 8, 0, 4, 12, 2.
      const int32_t so = OffsetAt(n, i), dof = OffsetAt(n, (i * 7 + 3) % OffsetsFor(n));
      GuardedBuffer src(4 * int64_t{n}, so), dst(4 * int64_t{n}, dof);
      src.FillPattern(uint32_t(n + so));
      dst.Fill(0x77);
      ASSERT_EQ(ops.copyFloats(src.Floats(), dst.Floats(), n), StatusOk);
      ASSERT_EQ(std::memcmp(src.Bytes(), dst.Bytes(), size_t(dst.Size())), 0) << n << " " << so << "/" << dof;
      ASSERT_TRUE(dst.GuardsIntact());
      // Runs after the copy so that it has to clear the copied pattern.
      ASSERT_EQ(ops.zeroFloats(dst.Floats(), n), StatusOk);
      const std::vector<uint8_t> zeros(size_t(dst.Size()), 0);
      ASSERT_EQ(std::memcmp(zeros.data(), dst.Bytes(), zeros.size()), 0) << n << " " << dof;
      ASSERT_TRUE(dst.GuardsIntact());
    }
  }
}

// Moves inside one buffer, destination one float above, below and at the
// source, and a few odd byte distances (the arrays need not be 4-byte apart).
TEST_P(ColumnFloats, MoveFloatsShiftsByOneEitherWay) {
  const ColumnOps& ops = GetParam();
  // Shifts are in bytes. The source starts at byte 40 of a region with 80 spare bytes, so the
  // extreme shifts of -37 and 37 still leave 3 bytes before and after the destination.
  const int32_t shifts[] = {-4, 4, 0, -1, 1, -2, 2, -6, 6, -16, 16, -37, 37};
  for (int32_t n : {1, 2, 3, 4, 5, 15, 16, 17, 64, 257, 4099, 70001}) {
    for (int32_t base = 0; base < 8; ++base) {
      for (int32_t shift : shifts) {
        GuardedBuffer b(4 * int64_t{n} + 80, base);
        b.FillPattern(uint32_t(n + base));
        std::vector<uint8_t> expect(b.Bytes(), b.Bytes() + b.Size());
        std::memmove(expect.data() + 40 + shift, expect.data() + 40, 4 * size_t(n));
        ASSERT_EQ(ops.moveFloats(reinterpret_cast<float*>(b.Bytes() + 40),
                                 reinterpret_cast<float*>(b.Bytes() + 40 + shift), n),
                  StatusOk);
        ASSERT_EQ(std::memcmp(expect.data(), b.Bytes(), size_t(b.Size())), 0)
            << "n " << n << " base " << base << " shift " << shift;
        ASSERT_TRUE(b.GuardsIntact());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllColumns, ColumnFloats, testing::ValuesIn(kColumns), ColumnName);

// The checking layer hands the byte routine 4 x count in 64 bits.
int64_t recordedBytes = 0;
// Notes the size and touches no memory, which lets the test below pass huge counts with a single
// float as the buffer.
void* RecordZero(void* destination, int64_t bytes) {
  recordedBytes = bytes;
  return destination;
}
void* RecordCopy(const void*, void* destination, int64_t bytes) {
  recordedBytes = bytes;
  return destination;
}

TEST(FloatCounts, ReachByteRoutinesWithoutWrapping) {
  float probe = 0;
  // In 32 bits, 4 times 2^30 would wrap to 0, and the next count's 2^31 + 4 would turn negative if
  // signed.
  EXPECT_EQ(CheckedZeroFloats<RecordZero>(&probe, 1 << 30), StatusOk);
  EXPECT_EQ(recordedBytes, int64_t{1} << 32);
  EXPECT_EQ(CheckedZeroFloats<RecordZero>(&probe, (1 << 29) + 1), StatusOk);
  EXPECT_EQ(recordedBytes, (int64_t{1} << 31) + 4);
  EXPECT_EQ(CheckedCopyFloats<RecordCopy>(&probe, &probe, INT32_MAX), StatusOk);
  EXPECT_EQ(recordedBytes, 4 * int64_t{INT32_MAX});
}

// A real block past 2^31 bytes: every float zeroed, the guard behind it kept.
TEST(FloatCounts, ZeroFloatsBeyondTwoGigabytes) {
  const int32_t count = (1 << 29) + 1;
  // The one extra float at index count is the guard. The block takes a little over 2 GiB.
  std::vector<float> block(size_t(count) + 1, 1.0f);
  for (int32_t c : {0, 1}) {
    // Without the refill, the second column would find the zeros left by the first and pass
    // without doing anything.
    std::fill(block.begin(), block.end(), 1.0f);
    ASSERT_EQ(kColumns[c].zeroFloats(block.data(), count), StatusOk);
    EXPECT_EQ(block[0], 0.0f);
    EXPECT_EQ(block[size_t(count) / 2], 0.0f);
    // This float starts at byte 2^31, just beyond what a signed 32-bit offset can reach. The block
    // is sampled at three points, not scanned.
    EXPECT_EQ(block[size_t(count) - 1], 0.0f);
    EXPECT_EQ(block[size_t(count)], 1.0f);
  }
}

}  // namespace
