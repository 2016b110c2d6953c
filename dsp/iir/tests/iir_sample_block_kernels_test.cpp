// The block kernels for S16, CF32 and CS16 samples of columns 1 to 3:
// numerators and recursions against double and complex-double references,
// the ranges of y and out they write, and the integer conversion.
#include "dsp/iir/iir_sample_block_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "dsp/iir/iir_sample_kernels.h"
#include "dsp/iir/tests/iir_complex_tables.h"
#include "dsp/iir/tests/iir_kernel_test_support.h"
#include "dsp/iir/tests/iir_reference.h"

namespace {

using Complex = std::complex<double>;

template <typename Column>
class IirSampleBlockKernelTest : public testing::Test {
 protected:
  using Kernels = IirSampleBlockKernelSet<Column>;
  static constexpr int32_t kColumn = Column::kIndex;
};

TYPED_TEST_SUITE(IirSampleBlockKernelTest, KernelColumns);

// v times 2^-e, rounded to nearest even and saturated; NaN gives -32768.
double ExpectedS16(double v, int32_t scaleExponent) {
  if (std::isnan(v)) return -32768.0;
  return std::min(32767.0, std::max(-32768.0, std::nearbyint(std::ldexp(v, -scaleExponent))));
}

std::vector<int16_t> RandomS16(int64_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int32_t> value(-32768, 32767);
  std::vector<int16_t> x(static_cast<size_t>(count));
  for (int16_t& v : x) v = static_cast<int16_t>(value(rng));
  return x;
}

// Complex taps of total magnitude 1 and a stable complex feedback.
struct ComplexFilter {
  std::vector<Complex> b;
  std::vector<Complex> a;  // a1..aN
};

// Each |bk| is at most 1 / (order + 1) and each |ak| at most 0.9 / order, so the magnitudes sum to
// at most 1 and 0.9. The feedback bound keeps the poles inside the unit circle. For order 2, |bk|
// lies between about 0.033 and 0.333, and |ak| between 0.045 and 0.45.
ComplexFilter RandomComplexFilter(int32_t order, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.1, 1.0), phase(0.0, 6.283185307179586);
  const auto random = [&](double magnitude) {
    // The tap is rounded to float parts before it is widened, so the double reference uses exactly
    // the values that float tables can hold. Otherwise the tap rounding would count as kernel
    // error.
    const std::complex<float> z = std::polar(float(magnitude), float(phase(rng)));
    return Complex(z.real(), z.imag());
  };
  ComplexFilter f;
  for (int32_t k = 0; k <= order; ++k) f.b.push_back(random(unit(rng) / (order + 1)));
  for (int32_t k = 0; k < order; ++k) f.a.push_back(random(0.9 * unit(rng) / std::max(1, order)));
  return f;
}

std::vector<double> ToDoubles(const std::vector<int16_t>& x) { return {x.begin(), x.end()}; }

TYPED_TEST(IirSampleBlockKernelTest, S16NumeratorsSumTheWindows) {
  for (int32_t n : {0, 1, 2, 3, 4, 5, 8}) {
    const IirTaps taps = StableRandomTaps(n, uint32_t(n + 3));
    Padded<float> groups = TapGroups(taps.b);
    for (int64_t count : {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33}) {
      for (int32_t offset : {0, 2, 6, 1}) {
        // Each output sums n + 1 neighbouring samples, so count outputs need count + n inputs, the
        // first n of them acting as history. The offset enters the seed, so the offsets of one
        // count filter different samples.
        const std::vector<int16_t> x = RandomS16(count + n, uint32_t(count + offset));
        Padded<int16_t> src(count + n, offset);
        for (int64_t i = 0; i < count + n; ++i) src.Set(i, x[size_t(i)]);
        Padded<float> w(count);
        TestFixture::Kernels::IirBlockNumeratorS16(src.Data(), w.Data(), count, groups.Data(), n);
        const std::vector<double> expected =
            NumeratorReference(ToDouble(taps.b), ToDoubles(x), count);
        for (int64_t i = 0; i < count; ++i) {
          // Samples reach 32768 and the tap magnitudes sum to 1, so outputs can be just as large.
          // Floats just below 32768 are about 0.002 apart, which makes 0.01 a tolerance of a few
          // float steps.
          ASSERT_NEAR(w.Get(i), expected[size_t(i)], 0.01) << n << " " << count << " " << i;
        }
        EXPECT_TRUE(w.GuardsIntact());
        // The biquad kernel takes no order argument and reads the same tap groups, so it can be
        // compared only at order 2. The comparison is exact: both kernels must give the same
        // floats, not merely close ones.
        if (n != 2) continue;
        Padded<float> wBiquad(count);
        TestFixture::Kernels::BiquadBlockNumeratorS16(src.Data(), wBiquad.Data(), count,
                                                      groups.Data());
        for (int64_t i = 0; i < count; ++i)
          ASSERT_EQ(wBiquad.Get(i), w.Get(i)) << count << " " << i;
        EXPECT_TRUE(wBiquad.GuardsIntact());
      }
    }
  }
}

// Every output to y and out; out[0..N-1] and everything beyond untouched.
TYPED_TEST(IirSampleBlockKernelTest, S16RecursionWritesEveryOutput) {
  for (int32_t n : {1, 2, 3, 4, 5, 9}) {
    const IirTaps taps = StableRandomTaps(n, uint32_t(40 + n));
    ColumnRecord record(this->kColumn, taps);
    for (int64_t count : {0, 1, 2, 3, 4, 5, 8, 9, 11, 40}) {
      // Exponent 3 divides the outputs by 8 and -2 multiplies them by 4. With -2, any |y| above
      // about 8192 saturates, so the larger outputs exercise the clamp along with the scaling.
      for (int32_t scaleExponent : {0, 3, -2}) {
        std::vector<float> w = RandomSignal(count, uint32_t(count + 5));
        for (float& v : w) v *= 3000.0f;
        const std::vector<float> history = RandomSignal(n, 9);
        // y and out start with n history places, so output i of the block is at n + i. The
        // recursion reads the history from y. The reference vector uses the same indices, history
        // included.
        Padded<float> wArray(count), y(n + count, 2);
        Padded<int16_t> out(n + count, 2);
        for (int64_t i = 0; i < count; ++i) wArray.Set(i, w[size_t(i)]);
        for (int32_t i = 0; i < n; ++i) y.Set(i, history[size_t(i)]);
        TestFixture::Kernels::IirBlockRecursionS16(
            wArray.Data(), y.Data(), count, record->lookAheadRows, n, out.Data(), scaleExponent);
        const std::vector<double> expected = RecursionReference(taps.a, w, ToDouble(history));
        for (int32_t i = 0; i < n; ++i) {
          EXPECT_EQ(y.Get(i), history[size_t(i)]);
          EXPECT_TRUE(out.Untouched(i));
        }
        for (int64_t i = n; i < n + count; ++i) {
          ASSERT_NEAR(y.Get(i), expected[size_t(i)], 1e-3) << n << " " << count << " " << i;
          // The integer is checked against the kernel's own y rather than the reference, which
          // allows exact equality. Against the reference, a tiny float error near a half could
          // change the rounded integer.
          ASSERT_EQ(out.Get(i), ExpectedS16(y.Get(i), scaleExponent))
              << n << " " << count << " " << i;
        }
        EXPECT_TRUE(y.GuardsIntact() && out.GuardsIntact()) << n << " " << count;
      }
    }
  }
}

// The biquad writes y only for its last four-output step and the single
// outputs after it: n = 10 writes y[6..11] and out[2..11].
TYPED_TEST(IirSampleBlockKernelTest, BiquadS16RecursionWritesTheHistoryOnly) {
  const IirTaps taps = StableRandomTaps(2, 50);
  ColumnRecord record(this->kColumn, taps);
  for (int64_t count : {0, 1, 2, 3, 4, 5, 7, 8, 10, 13, 64}) {
    std::vector<float> w = RandomSignal(count, uint32_t(count));
    for (float& v : w) v *= 1000.0f;
    Padded<float> wArray(count), y(count + 2, 1);
    Padded<int16_t> out(count + 2, 1);
    for (int64_t i = 0; i < count; ++i) wArray.Set(i, w[size_t(i)]);
    y.Set(0, 100.0f);
    y.Set(1, -50.0f);
    TestFixture::Kernels::BiquadBlockRecursionS16(wArray.Data(), y.Data(), count,
                                                  record->lookAheadRows, out.Data(), 1);
    const std::vector<double> expected =
        RecursionReference(taps.a, w, std::vector<double>{100.0, -50.0});
    // Four-output steps before the last leave y alone. Count 13 has three such steps, so writing
    // starts at 2 + 4 * 2 = 10, and count 8 gives 6. Below four there is no such step, and every
    // output is a single one written from index 2.
    const int64_t firstWritten = count < 4 ? 2 : 2 + 4 * (count / 4 - 1);
    EXPECT_EQ(y.Get(0), 100.0f);
    EXPECT_EQ(y.Get(1), -50.0f);
    EXPECT_TRUE(out.Untouched(0) && out.Untouched(1));
    for (int64_t i = 2; i < count + 2; ++i) {
      if (i < firstWritten) {
        EXPECT_TRUE(y.Untouched(i)) << count << " " << i;
      } else {
        ASSERT_NEAR(y.Get(i), expected[size_t(i)], 1e-3) << count << " " << i;
      }
      // Most early outputs have no y to compare with, so the integer is checked against the
      // rounded reference. A small float error near a half may move it to the neighbouring
      // integer, hence the tolerance of 1.
      ASSERT_NEAR(out.Get(i), ExpectedS16(expected[size_t(i)], 1), 1.0) << count << " " << i;
    }
    EXPECT_TRUE(y.GuardsIntact() && out.GuardsIntact()) << count;
  }
}

// Outputs that equal the numerator (no feedback): the conversion alone.
TYPED_TEST(IirSampleBlockKernelTest, S16OutputsSaturate) {
  // Order 1 with a zero feedback tap still runs the recursion, but each finite w passes through
  // unchanged.
  const IirTaps noFeedback{{1.0f, 0.0f}, {1.0f, 0.0f}};
  ColumnRecord record(this->kColumn, noFeedback);
  const double inf = std::numeric_limits<double>::infinity();
  // Four-output steps cover the first eight, single outputs the rest; the
  // NaN and the infinity come last since 0 times them is NaN.
  const std::vector<std::pair<double, double>> cases = {
      {40000, 32767}, {-40000, -32768}, {3e9, 32767},    {-3e9, -32768}, {2.5, 2},     {3.5, 4},
      {-2.5, -2},     {1e20, 32767},    {-1e20, -32768}, {-inf, -32768}, {NAN, -32768}};
  const int64_t count = int64_t(cases.size());
  Padded<float> w(count), y(count + 1);
  Padded<int16_t> out(count + 1);
  for (int64_t i = 0; i < count; ++i) w.Set(i, float(cases[size_t(i)].first));
  y.Set(0, 0.0f);
  TestFixture::Kernels::IirBlockRecursionS16(w.Data(), y.Data(), count, record->lookAheadRows, 1,
                                             out.Data(), 0);
  for (int64_t i = 0; i < count; ++i) {
    EXPECT_EQ(out.Get(i + 1), cases[size_t(i)].second) << "y = " << cases[size_t(i)].first;
  }
}

TYPED_TEST(IirSampleBlockKernelTest, ComplexNumeratorsAgainstComplexSums) {
  for (int32_t n : {0, 1, 2, 3, 4, 5}) {
    const ComplexFilter f = RandomComplexFilter(n, uint32_t(60 + n));
    Padded<float> tapRows = ComplexTapRows(f.b);
    for (int64_t count : {0, 1, 2, 3, 5, 8, 17}) {
      // Complex samples are interleaved, with the real part at 2i and the imaginary part at 2i +
      // 1, so every buffer length and index is doubled. The same layout holds for the integers.
      const std::vector<float> parts = RandomSignal(2 * (count + n), uint32_t(count));
      const std::vector<int16_t> integers = RandomS16(2 * (count + n), uint32_t(count + 1));
      std::vector<Complex> xf, xi;
      for (int64_t i = 0; i < count + n; ++i) {
        xf.emplace_back(parts[size_t(2 * i)], parts[size_t(2 * i + 1)]);
        xi.emplace_back(integers[size_t(2 * i)], integers[size_t(2 * i + 1)]);
      }
      Padded<float> srcF(2 * (count + n), 8);
      Padded<int16_t> srcI(2 * (count + n), 2);
      for (int64_t i = 0; i < 2 * (count + n); ++i) {
        srcF.Set(i, parts[size_t(i)]);
        srcI.Set(i, integers[size_t(i)]);
      }
      Padded<float> wF(2 * count), wI(2 * count);
      TestFixture::Kernels::IirBlockNumeratorCF32(srcF.Data(), wF.Data(), count, tapRows.Data(), n);
      TestFixture::Kernels::IirBlockNumeratorCS16(srcI.Data(), wI.Data(), count, tapRows.Data(), n);
      const std::vector<Complex> expectedF = NumeratorReference(f.b, xf, count);
      const std::vector<Complex> expectedI = NumeratorReference(f.b, xi, count);
      for (int64_t i = 0; i < count; ++i) {
        // The float samples are within [-1, 1), so their sums stay small and 1e-6 suffices. The
        // integer sums can exceed 32768 per part, where floats are about 0.004 apart, hence the
        // wider 0.02 below.
        ASSERT_NEAR(wF.Get(2 * i), expectedF[size_t(i)].real(), 1e-6)
            << n << " " << count << " " << i;
        ASSERT_NEAR(wF.Get(2 * i + 1), expectedF[size_t(i)].imag(), 1e-6)
            << n << " " << count << " " << i;
        ASSERT_NEAR(wI.Get(2 * i), expectedI[size_t(i)].real(), 0.02)
            << n << " " << count << " " << i;
        ASSERT_NEAR(wI.Get(2 * i + 1), expectedI[size_t(i)].imag(), 0.02)
            << n << " " << count << " " << i;
      }
      EXPECT_TRUE(wF.GuardsIntact() && wI.GuardsIntact());
    }
  }
}

// CF32 writes every output to y; CS16 too from order 3 on, and for orders 1
// and 2 only the last two outputs of its last four-output step and the
// single outputs after them. out receives every output.
TYPED_TEST(IirSampleBlockKernelTest, ComplexRecursionsAgainstAComplexRecursion) {
  for (int32_t n : {1, 2, 3, 4, 6}) {
    const ComplexFilter f = RandomComplexFilter(n, uint32_t(70 + n));
    Padded<float> rows = ComplexLookAheadRows(f.a);
    // The look-ahead tables are built from a1..aN alone, while the reference recursion takes the
    // taps with a0 in front, so the 1 is added for the reference only.
    std::vector<Complex> a = {1.0};
    a.insert(a.end(), f.a.begin(), f.a.end());
    for (int64_t count : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 31}) {
      const std::vector<float> parts = RandomSignal(2 * (count + n), uint32_t(count + 3));
      std::vector<Complex> w, history;
      // The first n complex values become the history and the remaining count values become w. The
      // products are computed in float, so the later conversion back to float loses nothing and
      // the kernel starts from the same numbers as the reference.
      for (int64_t i = 0; i < n; ++i)
        history.emplace_back(parts[size_t(2 * i)] * 100, parts[size_t(2 * i + 1)] * 100);
      for (int64_t i = n; i < count + n; ++i)
        w.emplace_back(parts[size_t(2 * i)] * 1000, parts[size_t(2 * i + 1)] * 1000);
      const std::vector<Complex> expected = RecursionReference(a, w, history);
      Padded<float> wArray(2 * count), yF(2 * (n + count), 4), yI(2 * (n + count), 12);
      Padded<int16_t> out(2 * (n + count), 2);
      for (int64_t i = 0; i < count; ++i) {
        wArray.Set(2 * i, float(w[size_t(i)].real()));
        wArray.Set(2 * i + 1, float(w[size_t(i)].imag()));
      }
      for (int64_t i = 0; i < n; ++i) {
        for (Padded<float>* y : {&yF, &yI}) {
          y->Set(2 * i, float(history[size_t(i)].real()));
          y->Set(2 * i + 1, float(history[size_t(i)].imag()));
        }
      }
      TestFixture::Kernels::IirBlockRecursionCF32(wArray.Data(), yF.Data(), count, rows.Data(), n);
      // Exponent -1 doubles the outputs. |w| is below about 1415 and the feedback magnitudes sum
      // to at most 0.9, so |y| stays below about 14150 and the doubled parts fit 16 bits without
      // saturating.
      TestFixture::Kernels::IirBlockRecursionCS16(wArray.Data(), yI.Data(), count, rows.Data(), n,
                                                  out.Data(), -1);
      const int64_t steps = count / 4;
      // For n = 2 and count = 9 there are two four-output steps, so writing starts at 2 + 4 + 2 =
      // 8: places 2 to 7 stay untouched and 8 to 10 are written. Two outputs are enough history
      // for orders 1 and 2. With no four-output step, every output is a single one and is written.
      const int64_t firstWritten = n >= 3 || steps == 0 ? n : n + 4 * (steps - 1) + 2;
      for (int64_t i = 0; i < n + count; ++i) {
        const double re = expected[size_t(i)].real(), im = expected[size_t(i)].imag();
        ASSERT_NEAR(yF.Get(2 * i), re, 1e-3) << n << " " << count << " " << i;
        ASSERT_NEAR(yF.Get(2 * i + 1), im, 1e-3) << n << " " << count << " " << i;
        // The history places below n are excluded here and must still hold their values.
        if (i >= n && i < firstWritten) {
          EXPECT_TRUE(yI.Untouched(2 * i) && yI.Untouched(2 * i + 1))
              << n << " " << count << " " << i;
        } else {
          ASSERT_NEAR(yI.Get(2 * i), re, 1e-3) << n << " " << count << " " << i;
          ASSERT_NEAR(yI.Get(2 * i + 1), im, 1e-3) << n << " " << count << " " << i;
        }
        if (i < n) {
          EXPECT_TRUE(out.Untouched(2 * i) && out.Untouched(2 * i + 1));
        } else {
          ASSERT_NEAR(out.Get(2 * i), ExpectedS16(re, -1), 1.0) << n << " " << count << " " << i;
          ASSERT_NEAR(out.Get(2 * i + 1), ExpectedS16(im, -1), 1.0)
              << n << " " << count << " " << i;
        }
      }
      EXPECT_TRUE(yF.GuardsIntact() && yI.GuardsIntact() && out.GuardsIntact())
          << n << " " << count;
    }
  }
}

// A caller streams S16 samples as IirProcess streams floats: the numerator
// of a chunk, its first N outputs from the Dual one-sample kernel (the float
// value into y, the integer into out), the recursion, then the delay line
// rebuilt. With the tables IirCreate builds it follows the reference.
TYPED_TEST(IirSampleBlockKernelTest, S16StreamWithTheRecordsTables) {
  const int32_t n = 3;
  const IirTaps taps = StableRandomTaps(n, 80);
  ColumnRecord record(this->kColumn, taps);
  const std::vector<int16_t> x = RandomS16(600, 81);
  const std::vector<double> reference =
      FilterReference(ToDouble(taps.b), ToDouble(taps.a), ToDoubles(x));
  std::vector<float> y(x.size());
  std::vector<int16_t> out(x.size());
  const float* b = record->coefficients;
  // The record's coefficients are b0..bN followed by a1..aN, so this base makes feedback[k] equal
  // ak for k from 1 to N. feedback[0] is bN and is not read.
  const float* feedback = b + n;
  for (int64_t start = 0; start < int64_t(x.size()); start += 200) {
    const int16_t* chunk = x.data() + start;
    // A chunk of 200 samples gives 200 - n full windows, which belong to outputs n to 199 of the
    // chunk. The first n outputs also depend on the previous chunk and come from the delay line
    // instead.
    TestFixture::Kernels::IirBlockNumeratorS16(chunk, record->workBuffer, 200 - n, record->tapsX4,
                                               n);
    // These steps must run before the delay line is rebuilt, because they consume what the
    // previous chunk left in it. They also fill y[start..start + n - 1], the history that the
    // recursion below starts from.
    for (int32_t i = 0; i < n; ++i) {
      IirSampleKernelSet<TypeParam>::IirStepS16Dual(
          chunk + i, &out[size_t(start + i)], &y[size_t(start + i)], record.Get(), 0);
    }
    for (int32_t i = 0; i < n; ++i) {
      float cell = 0.0f;
      // Cell i gathers what this chunk's last inputs add to output i of the next chunk. For n = 3,
      // cell 0 is b3 x[197] + b2 x[198] + b1 x[199], and cell 2 is b3 x[199] alone.
      for (int32_t j = 0; j < n - i; ++j) cell += b[n - j] * chunk[200 - n + i + j];
      record->delayLine[i] = cell;
    }
    TestFixture::Kernels::IirBlockRecursionS16(record->workBuffer, y.data() + start, 200 - n,
                                               record->lookAheadRows, n, out.data() + start, 0);
    for (int32_t i = 0; i < n; ++i) {
      // The feedback share has the same shape as the input share: for n = 3, cell 0 loses a3
      // y[197] + a2 y[198] + a1 y[199]. It has to wait for the recursion, which produces these
      // last outputs. It reads the float y and not out, so integer rounding never enters the
      // feedback.
      for (int32_t j = 0; j < n - i; ++j)
        record->delayLine[i] -= feedback[n - j] * y[size_t(start + 200 - n + i + j)];
    }
  }
  for (size_t i = 0; i < x.size(); ++i) {
    ASSERT_NEAR(y[i], reference[i], 0.02) << i;
    ASSERT_NEAR(out[i], ExpectedS16(reference[i], 0), 1.0) << i;
  }
}

}  // namespace
