// The quarter-block kernels of columns 2 and 3 through their own interface:
// the eight n-point sub-transforms z_t[l] = x[8l + t] of two calls against
// the reference, in both directions; every source and destination
// arrangement (aligned or not, in place, split arrays) giving the same bits;
// the work buffer untouched when the destination serves; column 3 equal to
// column 2 bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dsp/core/tests/fft_reference.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/fft_sse3/tests/column_guard.h"
#include "dsp/fft_ssse3/quarter_block_fft.h"
#include "dsp/fft_ssse3/tests/quarter_block_kit.h"

namespace {

using fft_reference::Spectrum;
using Column2 = QuarterBlockFft<column2::Column>;
using Column3 = QuarterBlockFft<column3::Column>;
using InterleavedFn = void (*)(const float*, float*, uint64_t, const float*, const int32_t*, float*);
using SplitFn = void (*)(const float*, const float*, float*, uint64_t, const float*, const int32_t*);

// Sub-transform t of the reference: the DFT of x[8l + t].
Spectrum SubTransform(const Spectrum& x, int64_t n, int32_t t, int32_t sign) {
  Spectrum z(static_cast<size_t>(n));
  for (int64_t l = 0; l < n; ++l) z[size_t(l)] = x[size_t(8 * l + t)];
  return fft_reference::Dft(z, sign);
}

// Block t of n values as SoaBlocks.
Spectrum FromBlocks(const float* blocks, int64_t n, int32_t t) {
  Spectrum z(static_cast<size_t>(n));
  const float* block = blocks + 2 * n * t;
  for (int64_t k = 0; k < n; ++k) z[size_t(k)] = {block[8 * (k / 4) + k % 4], block[8 * (k / 4) + 4 + k % 4]};
  return z;
}

bool SameBytes(GuardedBuffer& a, GuardedBuffer& b, int64_t bytes) {
  return std::memcmp(a.Bytes(), b.Bytes(), size_t(bytes)) == 0;
}

class QuarterBlocks : public testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(2); }
};

// Two calls (the second with the source four values and the destination
// four blocks on) give all eight sub-transforms; the work buffer is not
// touched and the source not changed.
TEST_P(QuarterBlocks, TwoCallsGiveTheEightSubTransforms) {
  const int32_t m = GetParam();
  KitTables tables(m);
  const int64_t n = tables.n();
  const Spectrum x = fft_reference::RandomSignal(8 * n, uint32_t(m + 70));
  for (int32_t sign : {-1, +1}) {
    const InterleavedFn kernel = sign < 0 ? Column2::QuarterBlockFftForward : Column2::QuarterBlockFftInverse;
    InterleavedSignal source(8 * n, 0);
    source.Set(x);
    GuardedBuffer out(64 * n, 0), work(32 * n, 0), workBefore(32 * n, 0);
    work.FillPattern(9);
    workBefore.FillPattern(9);
    kernel(source.Floats(), out.Floats(), uint64_t(n), tables.Twiddles(), tables.Reverse(), work.Floats());
    kernel(source.Floats() + 8, out.Floats() + 8 * n, uint64_t(n), tables.Twiddles(), tables.Reverse(),
           work.Floats());
    for (int32_t t = 0; t < 8; ++t) {
      EXPECT_LT(fft_reference::RelativeL2(FromBlocks(out.Floats(), n, t), SubTransform(x, n, t, sign)),
                fft_reference::ErrorBound(m))
          << "sub-transform " << t << " sign " << sign;
    }
    EXPECT_TRUE(SameBytes(work, workBefore, 32 * n)) << "work buffer touched";
    InterleavedSignal unchanged(8 * n, 0);
    unchanged.Set(x);
    EXPECT_TRUE(SameBytes(source.values, unchanged.values, 64 * n)) << "source changed";
    EXPECT_TRUE(out.GuardsIntact() && work.GuardsIntact() && source.values.GuardsIntact());
  }
}

// Unaligned sources and destinations, in place (aligned or not) and the
// split kernels (one array or both unaligned): the same four blocks, bit for
// bit, as an aligned call into a separate destination.
TEST_P(QuarterBlocks, EveryArrangementGivesTheSameBits) {
  const int32_t m = GetParam();
  KitTables tables(m);
  const int64_t n = tables.n();
  const Spectrum x = fft_reference::RandomSignal(8 * n, uint32_t(m + 80));
  for (int32_t sign : {-1, +1}) {
    const bool forward = sign < 0;
    const InterleavedFn kernel = forward ? Column2::QuarterBlockFftForward : Column2::QuarterBlockFftInverse;
    const SplitFn split = forward ? Column2::SplitQuarterBlockFftForward : Column2::SplitQuarterBlockFftInverse;
    InterleavedSignal source(8 * n, 0);
    source.Set(x);
    GuardedBuffer want(32 * n, 0), work(32 * n, 0);
    kernel(source.Floats(), want.Floats(), uint64_t(n), tables.Twiddles(), tables.Reverse(), work.Floats());

    struct Case {
      int32_t sourceOffset, destinationOffset;
    };
    for (const Case c : {Case{4, 0}, Case{0, 8}, Case{12, 4}}) {
      InterleavedSignal shifted(8 * n, c.sourceOffset);
      shifted.Set(x);
      GuardedBuffer out(32 * n, c.destinationOffset);
      kernel(shifted.Floats(), out.Floats(), uint64_t(n), tables.Twiddles(), tables.Reverse(), work.Floats());
      EXPECT_TRUE(SameBytes(out, want, 32 * n)) << c.sourceOffset << " " << c.destinationOffset;
      EXPECT_TRUE(out.GuardsIntact() && work.GuardsIntact());
    }
    for (int32_t offset : {0, 8}) {
      InterleavedSignal data(8 * n, offset);
      data.Set(x);
      kernel(data.Floats(), data.Floats(), uint64_t(n), tables.Twiddles(), tables.Reverse(), work.Floats());
      EXPECT_TRUE(SameBytes(data.values, want, 32 * n)) << "in place at " << offset;
      EXPECT_TRUE(data.values.GuardsIntact() && work.GuardsIntact());
    }
    struct SplitCase {
      int32_t re, im;
    };
    for (const SplitCase c : {SplitCase{0, 0}, SplitCase{4, 0}, SplitCase{8, 12}}) {
      GuardedBuffer re(32 * n, c.re), im(32 * n, c.im), out(32 * n, 0);
      for (int64_t i = 0; i < 8 * n; ++i) {
        re.Floats()[i] = float(x[size_t(i)].real()), im.Floats()[i] = float(x[size_t(i)].imag());
      }
      split(re.Floats(), im.Floats(), out.Floats(), uint64_t(n), tables.Twiddles(), tables.Reverse());
      EXPECT_TRUE(SameBytes(out, want, 32 * n)) << "split " << c.re << " " << c.im;
      EXPECT_TRUE(out.GuardsIntact());
    }
    GuardedBuffer third(32 * n, 0);
    (forward ? Column3::QuarterBlockFftForward : Column3::QuarterBlockFftInverse)(
        source.Floats(), third.Floats(), uint64_t(n), tables.Twiddles(), tables.Reverse(), work.Floats());
    EXPECT_TRUE(SameBytes(third, want, 32 * n)) << "column 3";
  }
}

// n = 64 (the smallest: a radix-4 stage on span 4 and a last one on span
// 16) up to 131072 (radix-8 stages only after the first pass).
INSTANTIATE_TEST_SUITE_P(Orders, QuarterBlocks, testing::Values(6, 7, 8, 9, 10, 11, 12, 13, 14, 17));

}  // namespace
