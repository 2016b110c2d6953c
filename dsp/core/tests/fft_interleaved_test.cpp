// The interleaved complex kernels through their own interfaces, against the
// double-precision reference.
#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <vector>

#include "dsp/core/fft_interleaved_kernels.h"
#include "dsp/core/fft_tables.h"
#include "dsp/core/tests/fft_reference.h"
#include "dsp/core/tests/fft_test_plan.h"

namespace {

using namespace column0;
using fft_reference::Spectrum;

// Real parts go to even and imaginary parts to odd positions. Narrowing to float rounds the
// signal, so that rounding is part of the errors measured against the double reference.
std::vector<float> Interleave(const Spectrum& x) {
  std::vector<float> v(2 * x.size());
  for (size_t i = 0; i < x.size(); ++i) v[2 * i] = float(x[i].real()), v[2 * i + 1] = float(x[i].imag());
  return v;
}

// The inverse layout of Interleave. Float to double is exact, so this step adds no error.
Spectrum Widen(const std::vector<float>& v) {
  Spectrum x(v.size() / 2);
  for (size_t i = 0; i < x.size(); ++i) x[i] = {v[2 * i], v[2 * i + 1]};
  return x;
}

// Bit b moves to bit bits - 1 - b: with 3 bits, 3 (011) becomes 6 (110). It works without the pair
// table and so can judge the kernels that use one.
int32_t Reverse(int32_t k, int32_t bits) {
  int32_t r = 0;
  for (int32_t b = 0; b < bits; ++b) r |= ((k >> b) & 1) << (bits - 1 - b);
  return r;
}

// Room for n / 4 + 1 entries and 8 more, 13 in all for order 4.
std::vector<int32_t> PairTable(int32_t order) {
  std::vector<int32_t> table(size_t((1 << order) / 4 + 1) + 8);
  BuildBitReversePairs(order, table.data());
  return table;
}

TEST(BitReversePairsCF32, MovesEveryValueToItsReversedIndex) {
  for (int32_t order = 2; order <= 14; ++order) {
    const int32_t n = 1 << order;
    const auto table = PairTable(order);
    std::vector<float> src(size_t(2 * n)), dst(size_t(2 * n), -1.0f);
    // Each float holds its own index, so a misplaced value tells where it came from; the -1 in dst
    // marks places not written. The largest value, 32767 at order 14, is exact in float.
    for (int32_t i = 0; i < 2 * n; ++i) src[size_t(i)] = float(i);
    BitReversePairsCopyCF32(src.data(), dst.data(), n, table.data());
    std::vector<float> inPlace = src;
    BitReversePairsInPlaceCF32(inPlace.data(), n, table.data());
    for (int32_t i = 0; i < n; ++i) {
      // For order 3, point 1 goes to point 4, so dst[8] must be 2 and dst[9] must be 3.
      const int32_t r = Reverse(i, order);
      ASSERT_EQ(dst[size_t(2 * r)], float(2 * i)) << order << " " << i;
      ASSERT_EQ(dst[size_t(2 * r + 1)], float(2 * i + 1));
    }
    // dst has just been checked element by element, so equality is enough to prove the in-place
    // version.
    EXPECT_EQ(inPlace, dst) << order;
  }
}

TEST(BitReversePairsCF32, SmallLengths) {
  const int32_t table[2] = {0, 0};
  std::vector<float> v = {0, 1, 2, 3, 4, 5, 6, 7};
  // Reversing a single bit changes nothing, so two points stay where they are.
  BitReversePairsInPlaceCF32(v.data(), 2, table);
  EXPECT_EQ(v, (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7}));
  // With four points just 1 (01) and 2 (10) trade places, which moves the float pairs 2, 3 and 4,
  // 5.
  BitReversePairsInPlaceCF32(v.data(), 4, table);
  EXPECT_EQ(v, (std::vector<float>{0, 1, 4, 5, 2, 3, 6, 7}));
  std::vector<float> out(8, -1.0f);
  // The source is already swapped, so the copy swaps it back into counting order.
  BitReversePairsCopyCF32(v.data(), out.data(), 4, table);
  EXPECT_EQ(out, (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7}));
  BitReversePairsCopyCF32(v.data(), out.data(), 2, table);
  EXPECT_EQ(out[0], 0.0f);
  // Out[3] was 3 from the copy before, so 5 shows that the two-point copy wrote its second point.
  EXPECT_EQ(out[3], 5.0f);
}

// Passes on bit-reversed data give the transform of the data before the
// reversal; the inverse after the forward (reversed again in between) gives
// n times the input.
TEST(Radix4Passes, ForwardAndInverseMatchTheReference) {
  // Odd orders are included, so lengths that are not powers of four, such as 8, are covered too.
  for (int32_t order = 2; order <= 10; ++order) {
    const int32_t n = 1 << order;
    const TablePlan plan(order);
    const Spectrum x = fft_reference::RandomSignal(n, uint32_t(order));
    const auto in = Interleave(x);
    std::vector<float> data(in.size());
    BitReversePairsCopyCF32(in.data(), data.data(), n, plan.Plan()->bitReverseTable);
    Radix4PassesForward(data.data(), n, plan.Plan()->twiddles);
    EXPECT_LT(fft_reference::RelativeL2(Widen(data), fft_reference::Dft(x, -1)),
              fft_reference::ErrorBound(order))
        << order;

    // The forward passes leave their result in natural order, while the inverse passes expect
    // bit-reversed data, so the spectrum must be reversed in between.
    BitReversePairsInPlaceCF32(data.data(), n, plan.Plan()->bitReverseTable);
    Radix4PassesInverse(data.data(), n, plan.Plan()->twiddles);
    Spectrum scaled = x;
    for (auto& v : scaled) v *= double(n);
    // Two transforms have run one after the other, so twice the bound of one is allowed.
    EXPECT_LT(fft_reference::RelativeL2(Widen(data), scaled), 2 * fft_reference::ErrorBound(order))
        << order;

    // Starts again from the input to test the inverse by itself, against the transform with
    // positive exponent.
    BitReversePairsCopyCF32(in.data(), data.data(), n, plan.Plan()->bitReverseTable);
    Radix4PassesInverse(data.data(), n, plan.Plan()->twiddles);
    EXPECT_LT(fft_reference::RelativeL2(Widen(data), fft_reference::Dft(x, +1)),
              fft_reference::ErrorBound(order))
        << order;
  }
}

TEST(Radix2Combine, EqualLengthsChangeNothing) {
  std::vector<float> data(2048), before;
  for (size_t i = 0; i < data.size(); ++i) data[i] = float(i) * 0.25f;
  before = data;
  // No factor is 1 or 0, so a butterfly run by mistake would alter the data. The 2048 floats are
  // 1024 points, a single block with nothing to join.
  const std::vector<float> combine(512, 7.0f);
  Radix2CombineForward(data.data(), 1024, 1024, combine.data(), 256);
  Radix2CombineInverse(data.data(), 1024, 1024, combine.data(), 256);
  EXPECT_EQ(data, before);
}

// Blocks of a points transformed on bit-reversed data, then combined, give
// the n-point transform; strips shorter than the half sub-length included.
TEST(Radix2Combine, JoinsBlockTransformsIntoTheWhole) {
  struct Case {
    int32_t order, blockOrder, strip;
  };
  // The cases join 4, 2, 8 and 32 blocks. In the last one a strip is as long as a block, 16
  // points; in the others it is shorter.
  for (const Case c : {Case{12, 10, 256}, Case{11, 10, 256}, Case{8, 5, 4}, Case{9, 4, 16}}) {
    const int32_t n = 1 << c.order, a = 1 << c.blockOrder;
    std::vector<float> sine(size_t(n / 4 + 1) + 8), combine(size_t(n / 2) + 8);
    // The sine table has to be built first, because the combine twiddles are derived from it.
    BuildSineTable(c.order, sine.data());
    BuildQuarterTwiddles(c.order, sine.data(), c.order, combine.data());
    const TablePlan block(c.blockOrder);
    const auto table = PairTable(c.order);
    const Spectrum x = fft_reference::RandomSignal(n, uint32_t(c.order * 7 + c.strip));
    for (int32_t sign : {-1, +1}) {
      std::vector<float> data(size_t(2 * n));
      // The reversal spans all n points, not one block. Each block thereby holds evenly spaced
      // input points in bit-reversed order: with n = 256 and blocks of 32, the first one gets
      // points 0, 8, 16 and so on.
      BitReversePairsCopyCF32(Interleave(x).data(), data.data(), n, table.data());
      for (int32_t b = 0; b < n; b += a) {
        // Offsets count floats, two for each point.
        float* p = data.data() + 2 * b;
        sign < 0 ? Radix4PassesForward(p, a, block.Plan()->twiddles)
                 : Radix4PassesInverse(p, a, block.Plan()->twiddles);
      }
      sign < 0 ? Radix2CombineForward(data.data(), n, a, combine.data(), c.strip)
               : Radix2CombineInverse(data.data(), n, a, combine.data(), c.strip);
      EXPECT_LT(fft_reference::RelativeL2(Widen(data), fft_reference::Dft(x, sign)),
                fft_reference::ErrorBound(c.order))
          << c.order << " " << c.blockOrder << " " << sign;
    }
  }
}

class LargeFft : public testing::TestWithParam<int32_t> {};

// Forward and inverse, out of place and in place (bit for bit the same), and
// the plan's scaling of each direction only. The largest orders skip the
// repeated runs.
TEST_P(LargeFft, MatchesTheReferenceInBothDirections) {
  const int32_t order = GetParam();
  const int64_t n = int64_t{1} << order;
  const bool thorough = order <= 19;
  const Spectrum x = fft_reference::RandomSignal(n, uint32_t(order));
  const auto in = Interleave(x);
  TablePlan tables(order);
  const float factor = 1.0f / float(n);
  for (int32_t sign : {-1, +1}) {
    const Spectrum want = fft_reference::Dft(x, sign);
    const FftPlanRecord scaled = tables.WithScale(sign < 0, sign > 0, factor);
    // Scales just the direction not under test. A run with it must give the unscaled result, which
    // shows that each direction reads its own flag.
    const FftPlanRecord other = tables.WithScale(sign > 0, sign < 0, factor);
    auto run = [&](const FftPlanRecord* plan, const float* src, float* dst) {
      sign < 0 ? LargeFftForward(plan, src, dst, order, tables.Work())
               : LargeFftInverse(plan, src, dst, order, tables.Work());
    };
    std::vector<float> out(in.size()), inPlace = in;
    // Of the orders listed below just 21 is not thorough: forward then makes the unscaled pair of
    // runs and inverse the scaled run, three transforms in place of six.
    if (thorough || sign < 0) {
      run(tables.Plan(), in.data(), out.data());
      EXPECT_LT(fft_reference::RelativeL2(Widen(out), want), fft_reference::ErrorBound(order))
          << order << " " << sign;
      run(&other, inPlace.data(), inPlace.data());
      // Compares bits, so even a zero of the other sign would count as a difference.
      EXPECT_EQ(std::memcmp(out.data(), inPlace.data(), 4 * out.size()), 0);
    }
    if (thorough || sign > 0) {
      run(&scaled, in.data(), out.data());
      Spectrum wantScaled = want;
      for (auto& v : wantScaled) v *= double(factor);
      // Scaling output and reference alike leaves the relative error as it was, so the bound is
      // the unscaled one.
      EXPECT_LT(fft_reference::RelativeL2(Widen(out), wantScaled), fft_reference::ErrorBound(order))
          << order << " " << sign;
    }
  }
}

// 11, 12: blocks combined; 13..22: one four-step level (21, 22 with combined
// rows).
INSTANTIATE_TEST_SUITE_P(Orders, LargeFft, testing::Values(11, 12, 13, 14, 16, 18, 19, 21));

}  // namespace
