// The final radix-8 stages of columns 2 and 3 through their own interface
// and composed with the quarter-block kernels into whole transforms of 512
// to 2^20 points: against the reference in both directions, interleaved and
// split output, in place, unaligned destinations, partial column ranges,
// counts of 0 and below writing nothing, and the source left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "dsp/core/tests/fft_reference.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/fft_sse3/tests/column_guard.h"
#include "dsp/fft_ssse3/final_radix8.h"
#include "dsp/fft_ssse3/quarter_block_fft.h"
#include "dsp/fft_ssse3/tests/quarter_block_kit.h"

namespace {

using fft_reference::Spectrum;
using Final = FinalRadix8<column2::Column>;
using Quarter = QuarterBlockFft<column2::Column>;
using InterleavedFn = void (*)(float*, float*, uint64_t, int64_t, const float*);
using SplitFn = void (*)(const float*, float*, float*, uint64_t, int32_t, const float*);

bool SameBytes(GuardedBuffer& a, GuardedBuffer& b, int64_t bytes) {
  return std::memcmp(a.Bytes(), b.Bytes(), size_t(bytes)) == 0;
}

// The eight sub-transforms of x (64n bytes of SoaBlocks) by two calls of the
// interleaved quarter-block kernel.
void SubTransforms(const KitTables& tables, InterleavedSignal& x, GuardedBuffer& blocks, bool forward) {
  const int64_t n = tables.n();
  std::vector<float> work(size_t(8 * n + 8));
  float* aligned = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(work.data()) + 15) & ~uintptr_t{15});
  const auto kernel = forward ? Quarter::QuarterBlockFftForward : Quarter::QuarterBlockFftInverse;
  kernel(x.Floats(), blocks.Floats(), uint64_t(n), tables.Twiddles(), tables.Reverse(), aligned);
  kernel(x.Floats() + 8, blocks.Floats() + 8 * n, uint64_t(n), tables.Twiddles(), tables.Reverse(), aligned);
}

class Composition : public testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(2); }
};

// Interleaved output at 0 and 4 bytes off a 16-byte boundary, split output
// with one array unaligned, in place on the blocks: the N-point transform,
// the same bits everywhere, the blocks unchanged by every call but the one
// in place (so a second call on them gives the same result).
TEST_P(Composition, WholeTransformsInEveryOutputForm) {
  const int32_t m = GetParam();
  KitTables tables(m);
  const int64_t n = tables.n(), big = 8 * n;
  const Spectrum x = fft_reference::RandomSignal(big, uint32_t(m + 60));
  for (int32_t sign : {-1, +1}) {
    const bool forward = sign < 0;
    const InterleavedFn interleaved = forward ? Final::FinalRadix8Forward : Final::FinalRadix8Inverse;
    const SplitFn split = forward ? Final::FinalRadix8ToSplitForward : Final::FinalRadix8ToSplitInverse;
    InterleavedSignal input(big, 0);
    input.Set(x);
    GuardedBuffer blocks(8 * big, 0), kept(8 * big, 0);
    SubTransforms(tables, input, blocks, forward);
    std::memcpy(kept.Bytes(), blocks.Bytes(), size_t(8 * big));

    InterleavedSignal out(big, 0);
    interleaved(blocks.Floats(), out.Floats(), uint64_t(n), n, tables.Final());
    const double bound = fft_reference::ErrorBound(m + 3);
    EXPECT_LT(fft_reference::RelativeL2(out.Get(), fft_reference::Dft(x, sign)), bound) << sign;
    EXPECT_TRUE(SameBytes(blocks, kept, 8 * big));

    for (int32_t repeat = 0; repeat < 2; ++repeat) {
      InterleavedSignal shifted(big, 4);
      interleaved(blocks.Floats(), shifted.Floats(), uint64_t(n), n, tables.Final());
      EXPECT_TRUE(SameBytes(shifted.values, out.values, 8 * big)) << "unaligned, call " << repeat;
      EXPECT_TRUE(SameBytes(blocks, kept, 8 * big)) << "source changed, call " << repeat;
      EXPECT_TRUE(shifted.values.GuardsIntact());
    }
    for (int32_t reOffset : {0, 4}) {
      GuardedBuffer re(4 * big, reOffset), im(4 * big, 0);
      split(blocks.Floats(), re.Floats(), im.Floats(), uint64_t(n), int32_t(n), tables.Final());
      bool same = true;
      for (int64_t i = 0; i < big; ++i) {
        same = same && std::memcmp(re.Floats() + i, out.Floats() + 2 * i, 4) == 0 &&
               std::memcmp(im.Floats() + i, out.Floats() + 2 * i + 1, 4) == 0;
      }
      EXPECT_TRUE(same) << "split, real parts at " << reOffset;
      EXPECT_TRUE(SameBytes(blocks, kept, 8 * big));
      EXPECT_TRUE(re.GuardsIntact() && im.GuardsIntact());
    }
    interleaved(blocks.Floats(), blocks.Floats(), uint64_t(n), n, tables.Final());
    EXPECT_TRUE(SameBytes(blocks, out.values, 8 * big)) << "in place";
    EXPECT_TRUE(blocks.GuardsIntact());
  }
}

// 512 points (n = 64, the smallest sub-transform) to 2^20 (n = 2^17).
INSTANTIATE_TEST_SUITE_P(Orders, Composition, testing::Values(6, 7, 8, 9, 10, 13, 14, 17));

// An impulse at x[0] gives 1 everywhere; a tone exp(+2 pi i j q / N) gives N
// at q and 0 elsewhere; the inverse of the forward result is N x; the
// split kit (source arrays four floats on for the second call) gives the
// interleaved kit's bits; column 3 column 2's.
TEST(FinalRadix8, ImpulseToneRoundTripSplitKitAndColumn3) {
  SKIP_UNLESS_COLUMN_RUNS(2);
  const int32_t m = 7;
  KitTables tables(m);
  const int64_t n = tables.n(), big = 8 * n, q = 37;
  Spectrum impulse(static_cast<size_t>(big)), tone(static_cast<size_t>(big));
  impulse[0] = 1.0;
  for (int64_t j = 0; j < big; ++j) tone[size_t(j)] = std::polar(1.0, 2 * M_PI * double(j * q % big) / double(big));
  for (const Spectrum* x : {&impulse, &tone}) {
    InterleavedSignal input(big, 0), out(big, 0);
    input.Set(*x);
    GuardedBuffer blocks(8 * big, 0);
    SubTransforms(tables, input, blocks, true);
    Final::FinalRadix8Forward(blocks.Floats(), out.Floats(), uint64_t(n), n, tables.Final());
    const Spectrum got = out.Get();
    double worst = 0;
    for (int64_t k = 0; k < big; ++k) {
      const std::complex<double> want = x == &impulse ? 1.0 : k == q ? double(big) : 0.0;
      worst = std::max(worst, std::abs(got[size_t(k)] - want));
    }
    EXPECT_LT(worst, x == &impulse ? 1e-6 : 1e-6 * double(big));

    GuardedBuffer back(8 * big, 0);
    SubTransforms(tables, out, back, false);
    Final::FinalRadix8Inverse(back.Floats(), back.Floats(), uint64_t(n), n, tables.Final());
    InterleavedSignal roundTrip(big, 0);
    std::memcpy(roundTrip.Floats(), back.Floats(), size_t(8 * big));
    Spectrum want = *x;
    for (auto& v : want) v *= double(big);
    EXPECT_LT(fft_reference::RelativeL2(roundTrip.Get(), want), 2 * fft_reference::ErrorBound(m + 3));
  }

  const Spectrum x = fft_reference::RandomSignal(big, 11);
  InterleavedSignal input(big, 0), want(big, 0), third(big, 0);
  input.Set(x);
  GuardedBuffer blocks(8 * big, 0), splitBlocks(8 * big, 0);
  SubTransforms(tables, input, blocks, true);
  Final::FinalRadix8Forward(blocks.Floats(), want.Floats(), uint64_t(n), n, tables.Final());
  GuardedBuffer re(4 * big, 4), im(4 * big, 0), outRe(4 * big, 0), outIm(4 * big, 0);
  for (int64_t i = 0; i < big; ++i) re.Floats()[i] = float(x[size_t(i)].real()), im.Floats()[i] = float(x[size_t(i)].imag());
  Quarter::SplitQuarterBlockFftForward(re.Floats(), im.Floats(), splitBlocks.Floats(), uint64_t(n), tables.Twiddles(), tables.Reverse());
  Quarter::SplitQuarterBlockFftForward(re.Floats() + 4, im.Floats() + 4, splitBlocks.Floats() + 8 * n, uint64_t(n), tables.Twiddles(), tables.Reverse());
  EXPECT_TRUE(SameBytes(splitBlocks, blocks, 8 * big));
  Final::FinalRadix8ToSplitForward(splitBlocks.Floats(), outRe.Floats(), outIm.Floats(), uint64_t(n), int32_t(n), tables.Final());
  bool same = true;
  for (int64_t i = 0; i < big; ++i) {
    same = same && std::memcmp(outRe.Floats() + i, want.Floats() + 2 * i, 4) == 0 &&
           std::memcmp(outIm.Floats() + i, want.Floats() + 2 * i + 1, 4) == 0;
  }
  EXPECT_TRUE(same);
  FinalRadix8<column3::Column>::FinalRadix8Forward(blocks.Floats(), third.Floats(), uint64_t(n), n, tables.Final());
  EXPECT_TRUE(SameBytes(third.values, want.values, 8 * big));
}

// Columns in two halves (the second call with the pointers n/2 columns and
// n/8 records on) give the whole call's bits; a count of 5 writes whole
// groups, columns 0..7 of every row and nothing after; a count of 0 or less
// writes nothing, in all four stages.
TEST(FinalRadix8, ColumnRangesAndCounts) {
  SKIP_UNLESS_COLUMN_RUNS(2);
  const int32_t m = 6;
  KitTables tables(m);
  const int64_t n = tables.n(), big = 8 * n, half = n / 2;
  const Spectrum x = fft_reference::RandomSignal(big, 12);
  InterleavedSignal input(big, 0);
  input.Set(x);
  GuardedBuffer blocks(8 * big, 0);
  SubTransforms(tables, input, blocks, true);
  for (const bool forward : {true, false}) {
    const InterleavedFn interleaved = forward ? Final::FinalRadix8Forward : Final::FinalRadix8Inverse;
    const SplitFn split = forward ? Final::FinalRadix8ToSplitForward : Final::FinalRadix8ToSplitInverse;
    InterleavedSignal whole(big, 0), halves(big, 0);
    interleaved(blocks.Floats(), whole.Floats(), uint64_t(n), n, tables.Final());
    interleaved(blocks.Floats(), halves.Floats(), uint64_t(n), half, tables.Final());
    interleaved(blocks.Floats() + 2 * half, halves.Floats() + 2 * half, uint64_t(n), half,
                tables.Final() + 56 * (half / 4));
    EXPECT_TRUE(SameBytes(halves.values, whole.values, 8 * big));

    InterleavedSignal five(big, 0);
    five.values.Fill(0x5a);
    interleaved(blocks.Floats(), five.Floats(), uint64_t(n), 5, tables.Final());
    for (int64_t s = 0; s < 8; ++s) {
      for (int64_t k = 0; k < n; ++k) {
        const float* got = five.Floats() + 2 * (s * n + k);
        const float* ref = whole.Floats() + 2 * (s * n + k);
        const bool written = std::memcmp(got, ref, 8) == 0;
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(got);
        const bool untouched = raw[0] == 0x5a && raw[7] == 0x5a;
        ASSERT_TRUE(k < 8 ? written : untouched) << "row " << s << " column " << k;
      }
    }

    for (int64_t count : {0, -1, -4, -1000}) {
      GuardedBuffer out(8 * big, 0), re(4 * big, 0), im(4 * big, 4), blank(8 * big, 0);
      out.Fill(0x33), re.Fill(0x33), im.Fill(0x33), blank.Fill(0x33);
      interleaved(blocks.Floats(), out.Floats(), uint64_t(n), count, tables.Final());
      split(blocks.Floats(), re.Floats(), im.Floats(), uint64_t(n), int32_t(count), tables.Final());
      EXPECT_TRUE(SameBytes(out, blank, 8 * big)) << count;
      EXPECT_TRUE(SameBytes(re, blank, 4 * big) && SameBytes(im, blank, 4 * big)) << count;
      EXPECT_TRUE(out.GuardsIntact() && re.GuardsIntact() && im.GuardsIntact());
    }
  }
}

}  // namespace
