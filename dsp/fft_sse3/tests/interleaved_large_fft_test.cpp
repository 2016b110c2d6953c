// Column 1's interleaved large-order drivers at orders 17 to 22 (23 to 27:
// interleaved_large_fft_opt_in_test.cpp), and the piecewise copy that keeps
// their byte counts beyond the int32 range whole.
#include "dsp/fft_sse3/tests/interleaved_large_fft_cases.h"

#include <vector>

#include "dsp/fft_sse3/piecewise_copy.h"

INSTANTIATE_TEST_SUITE_P(Orders, InterleavedLargeOrders, testing::Range(17, 23));

namespace {

// Every byte of a copy longer than one piece arrives, the last piece short,
// and nothing behind it is written.
TEST(CopyBytesInPieces, CopiesEveryPiece) {
  SKIP_UNLESS_COLUMN_RUNS(1);
  std::vector<uint8_t> source(1000), destination(1010, 0xEE);
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 7 + 3);
  for (int64_t piece : {64, 999, 1000, 4096}) {
    std::fill(destination.begin(), destination.end(), 0xEE);
    CopyBytesInPieces<column1::Column>(source.data(), destination.data(), 1000, piece);
    EXPECT_TRUE(std::equal(source.begin(), source.end(), destination.begin())) << piece;
    for (size_t i = 1000; i < destination.size(); ++i) EXPECT_EQ(destination[i], 0xEE) << piece;
  }
}

}  // namespace
