// The real transforms of every column against FFTW in double precision, in
// both layouts, with every scale option, in place and out of place, on arrays
// off their 16-byte boundaries and with a caller work buffer of exactly the
// reported size; round trips; analytic probes that catch a misplaced element;
// the columns against each other; statuses and work-buffer handling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "dsp/core/tests/support/counting_memory_table.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/dsp.h"
#include "dsp/realfft_fir/tests/real_fft_columns.h"
#include "dsp/realfft_fir/tests/real_fft_reference.h"

namespace {

using real_reference::Bins;
using real_reference::Layout;
using real_reference::Samples;

constexpr int32_t kOptions[] = {FftScaleForward, FftScaleInverse, FftScaleSqrt, FftScaleNone};
constexpr Layout kLayouts[] = {Layout::NyquistLast, Layout::NyquistSecond};

RealTransformFn Forward(const RealFftColumn& c, Layout layout) {
  return layout == Layout::NyquistLast ? c.forward : c.forwardNyquistSecond;
}
RealTransformFn Inverse(const RealFftColumn& c, Layout layout) {
  return layout == Layout::NyquistLast ? c.inverse : c.inverseNyquistSecond;
}

double Factor(const FftPlanRecord* plan, bool inverse) {
  return (inverse ? plan->scaleInverse : plan->scaleForward) != 0 ? plan->scaleFactor : 1.0;
}

// N floats in a guarded region at an offset from a 64-byte boundary.
struct Signal {
  Signal(int64_t n, int32_t offset) : buffer(4 * n, offset), size(n) {}
  void Set(const std::vector<float>& v) { std::memcpy(buffer.Bytes(), v.data(), 4 * size_t(size)); }
  std::vector<float> Get() { return {Floats(), Floats() + size}; }
  float* Floats() { return buffer.Floats(); }
  GuardedBuffer buffer;
  int64_t size;
};

// Runs one transform from src into a fresh array (or in place), with a work
// buffer of exactly the plan's reported size behind canaries; checks the
// status, the canaries, that a distinct source is unchanged and that the
// call allocates nothing. Returns the result.
std::vector<float> Transform(RealTransformFn transform, const std::vector<float>& src,
                       const FftPlanRecord* plan, bool inPlace, int32_t srcOffset,
                       int32_t dstOffset, int32_t workOffset) {
  const int64_t n = static_cast<int64_t>(src.size());
  int32_t workBytes = -1;
  EXPECT_EQ(column0::RealFftWorkSize(plan, &workBytes), StatusOk);
  GuardedBuffer work(workBytes, workOffset);
  Signal in(n, srcOffset), out(n, dstOffset);
  in.Set(src);
  Signal& dst = inPlace ? in : out;
  memory_probe::Scope probe;
  EXPECT_EQ(transform(in.Floats(), dst.Floats(), plan, work.Bytes()), StatusOk);
  EXPECT_EQ(memory_probe::Get().allocations, 0);
  EXPECT_TRUE(in.buffer.GuardsIntact() && out.buffer.GuardsIntact() && work.GuardsIntact());
  if (!inPlace) {
    EXPECT_EQ(std::memcmp(in.Floats(), src.data(), 4 * size_t(n)), 0);
  }
  return dst.Get();
}

// One column at one order; columns 1 to 3 skip, saying so, on processors
// without their instruction set.
class RealFftNumerics : public testing::TestWithParam<std::tuple<RealFftColumn, int32_t>> {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(Column().column); }
  static const RealFftColumn& Column() { return std::get<0>(GetParam()); }
  static int32_t Order() { return std::get<1>(GetParam()); }
};

// Forward and inverse of every option, layout and placement against the
// reference; in place gives the bits of out of place.
TEST_P(RealFftNumerics, MatchTheReferenceInEveryForm) {
  const int32_t order = Order();
  const int64_t n = int64_t{1} << order;
  const Samples x = real_reference::RandomSamples(n, uint32_t(order));
  const std::vector<float> xf(x.begin(), x.end());
  const Bins spectrum = real_reference::Forward(x);
  const Bins bins = real_reference::RandomBins(n, uint32_t(order) + 100);
  const double bound = real_reference::ErrorBound(order);
  const RealFftColumn& c = Column();
  const int32_t offsets[] = {4, 8, 12};
  int32_t round = 0;
  for (int32_t option : kOptions) {
    OwnedPlan plan;
    ASSERT_EQ(c.create(plan.Out(), order, option, 0), StatusOk);
    for (Layout layout : kLayouts) {
      const std::vector<float> packed = real_reference::Pack(bins, n, layout);
      const Samples inverseWant =
          real_reference::Inverse(real_reference::Unpack(packed.data(), n, layout), n);
      std::vector<float> forwardBits, inverseBits;
      for (bool inPlace : {false, true}) {
        const int32_t a = offsets[round % 3], b = offsets[(round + 1) % 3], w = round % 32;
        ++round;
        const std::vector<float> f = Transform(Forward(c, layout), xf, plan.Get(), inPlace, a, b, w);
        Bins want = spectrum;
        for (auto& v : want) v *= Factor(plan.Get(), false);
        EXPECT_LT(real_reference::RelativeL2(real_reference::Unpack(f.data(), n, layout), want), bound)
            << "forward, option " << option << (inPlace ? ", in place" : "");

        const std::vector<float> i = Transform(Inverse(c, layout), packed, plan.Get(), inPlace, b, a, w);
        Samples iWant = inverseWant;
        for (double& v : iWant) v *= Factor(plan.Get(), true);
        EXPECT_LT(real_reference::RelativeL2(i.data(), iWant), bound)
            << "inverse, option " << option << (inPlace ? ", in place" : "");

        if (!inPlace) {
          forwardBits = f, inverseBits = i;
        } else {
          EXPECT_EQ(std::memcmp(f.data(), forwardBits.data(), 4 * size_t(n)), 0)
              << "forward in place, option " << option;
          EXPECT_EQ(std::memcmp(i.data(), inverseBits.data(), 4 * size_t(n)), 0)
              << "inverse in place, option " << option;
        }
      }
    }
  }
}

// Forward then inverse: N x without scaling, x with any scaled option.
TEST_P(RealFftNumerics, RoundTrips) {
  const int32_t order = Order();
  const int64_t n = int64_t{1} << order;
  const Samples x = real_reference::RandomSamples(n, uint32_t(order) + 7);
  const std::vector<float> xf(x.begin(), x.end());
  const RealFftColumn& c = Column();
  for (int32_t option : kOptions) {
    OwnedPlan plan;
    ASSERT_EQ(c.create(plan.Out(), order, option, 0), StatusOk);
    Samples want = x;
    if (option == FftScaleNone) {
      for (double& v : want) v *= double(n);
    }
    for (Layout layout : kLayouts) {
      std::vector<float> data = xf;
      ASSERT_EQ(Forward(c, layout)(data.data(), data.data(), plan.Get(), nullptr), StatusOk);
      ASSERT_EQ(Inverse(c, layout)(data.data(), data.data(), plan.Get(), nullptr), StatusOk);
      EXPECT_LT(real_reference::RelativeL2(data.data(), want), 2 * real_reference::ErrorBound(order))
          << "option " << option;
    }
  }
}

// An impulse at an odd position and single-bin spectra: every element has a
// known value, so any misplaced one shows.
TEST_P(RealFftNumerics, AnalyticProbes) {
  const int32_t order = Order();
  const int64_t n = int64_t{1} << order, half = n / 2;
  const double tolerance = 1e-6 * (order + 1);
  const RealFftColumn& c = Column();
  OwnedPlan plan;
  ASSERT_EQ(c.create(plan.Out(), order, FftScaleNone, 0), StatusOk);
  for (Layout layout : kLayouts) {
    // x = impulse at p: X[k] = exp(-2 pi i p k / N).
    const int64_t p = n == 1 ? 0 : ((n * 3 / 8) | 1) % n;
    std::vector<float> impulse(static_cast<size_t>(n), 0.0f);
    impulse[size_t(p)] = 1;
    std::vector<float> y(static_cast<size_t>(n));
    ASSERT_EQ(Forward(c, layout)(impulse.data(), y.data(), plan.Get(), nullptr), StatusOk);
    const Bins got = real_reference::Unpack(y.data(), n, layout);
    for (int64_t k = 0; k <= half; ++k) {
      const double angle = -2 * std::numbers::pi * double((p * k) % n) / double(n);
      EXPECT_NEAR(got[size_t(k)].real(), std::cos(angle), tolerance) << "bin " << k;
      EXPECT_NEAR(got[size_t(k)].imag(), k == 0 || k == half ? 0.0 : std::sin(angle), tolerance)
          << "bin " << k;
    }
    // Bin j alone, real or imaginary: x[t] = 2 cos(2 pi j t / N) or
    // -2 sin(2 pi j t / N) (bins 0 and N/2 once: cos only).
    for (int64_t j : {int64_t{0}, int64_t{1}, half / 2 + 1, half - 1, half}) {
      if (j > half || (j == half - 1 && half < 2)) continue;
      for (bool imaginary : {false, true}) {
        if (imaginary && (j == 0 || j == half)) continue;
        Bins single(static_cast<size_t>(half + 1));
        single[size_t(j)] = imaginary ? std::complex<double>(0, 1) : std::complex<double>(1, 0);
        const std::vector<float> packed = real_reference::Pack(single, n, layout);
        ASSERT_EQ(Inverse(c, layout)(packed.data(), y.data(), plan.Get(), nullptr), StatusOk);
        const double weight = j == 0 || j == half ? 1.0 : 2.0;
        for (int64_t t = 0; t < n; ++t) {
          const double angle = 2 * std::numbers::pi * double((j * t) % n) / double(n);
          const double want = imaginary ? -weight * std::sin(angle) : weight * std::cos(angle);
          ASSERT_NEAR(y[size_t(t)], want, tolerance) << "bin " << j << " sample " << t;
        }
        // And back: the cosine or sine gives N/2 (N for bins 0 and N/2) at its
        // bin and nothing elsewhere.
        std::vector<float> back(static_cast<size_t>(n));
        ASSERT_EQ(Forward(c, layout)(y.data(), back.data(), plan.Get(), nullptr), StatusOk);
        const Bins spectrum = real_reference::Unpack(back.data(), n, layout);
        for (int64_t k = 0; k <= half; ++k) {
          const std::complex<double> want = k == j ? single[size_t(j)] * double(n) : 0.0;
          ASSERT_NEAR(std::abs(spectrum[size_t(k)] - want), 0.0, tolerance * double(n))
              << "bin " << k << " of probe " << j;
        }
      }
    }
  }
}

// Columns 1 to 3 cover the orders either side of their direct limits and
// of their first blocked bit reversal.
std::string NumericsName(const testing::TestParamInfo<std::tuple<RealFftColumn, int32_t>>& info) {
  return "Column" + std::to_string(std::get<0>(info.param).column) + "Order" +
         std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Orders, RealFftNumerics,
                         testing::Combine(testing::ValuesIn(kRealFftColumns), testing::Range(0, 23)),
                         NumericsName);

// The documented values: an impulse at 0 is all ones with R(N/2) = 1 at the
// end; a constant c gives N c in R0 alone; cos and sin at bin 1.
TEST(RealFftForward, ImpulseConstantCosineSine) {
  for (int32_t order : {1, 4, 12}) {
    const int64_t n = int64_t{1} << order;
    OwnedPlan plan;
    ASSERT_EQ(RealFftCreate(plan.Out(), order, FftScaleNone, 0), StatusOk);
    std::vector<float> x(static_cast<size_t>(n), 0.0f), y(static_cast<size_t>(n));
    x[0] = 1;
    ASSERT_EQ(RealFftForward(x.data(), y.data(), plan.Get(), nullptr), StatusOk);
    for (int64_t i = 0; i < n; ++i) {
      EXPECT_EQ(y[size_t(i)], i == 0 || i % 2 == 1 ? 1.0f : 0.0f) << i;
    }
    std::fill(x.begin(), x.end(), 0.5f);
    ASSERT_EQ(RealFftForward(x.data(), y.data(), plan.Get(), nullptr), StatusOk);
    EXPECT_EQ(y[0], 0.5f * float(n));
    for (int64_t i = 1; i < n; ++i) EXPECT_NEAR(y[size_t(i)], 0.0f, 1e-5 * double(n)) << i;
    if (n < 4) continue;
    for (bool sine : {false, true}) {
      for (int64_t t = 0; t < n; ++t) {
        const double a = 2 * std::numbers::pi * double(t) / double(n);
        x[size_t(t)] = float(sine ? std::sin(a) : std::cos(a));
      }
      ASSERT_EQ(RealFftForward(x.data(), y.data(), plan.Get(), nullptr), StatusOk);
      for (int64_t i = 0; i < n; ++i) {
        const double want = i == (sine ? 2 : 1) ? (sine ? -0.5 : 0.5) * double(n) : 0.0;
        EXPECT_NEAR(y[size_t(i)], want, 1e-5 * double(n)) << i;
      }
    }
  }
}

// N = 1 copies (times the factor of a scaled direction); N = 2 gives the sum
// and the difference.
TEST(RealFftForward, OneAndTwoPoints) {
  OwnedPlan one, two;
  ASSERT_EQ(RealFftCreate(one.Out(), 0, FftScaleSqrt, 0), StatusOk);
  ASSERT_EQ(RealFftCreate(two.Out(), 1, FftScaleInverse, 0), StatusOk);
  float x[2] = {3, 5}, y[2];
  ASSERT_EQ(RealFftForward(x, y, one.Get(), nullptr), StatusOk);
  EXPECT_EQ(y[0], 3.0f);
  ASSERT_EQ(RealFftInverse(x, y, one.Get(), nullptr), StatusOk);
  EXPECT_EQ(y[0], 3.0f);
  ASSERT_EQ(RealFftForward(x, y, two.Get(), nullptr), StatusOk);
  EXPECT_EQ(y[0], 8.0f);
  EXPECT_EQ(y[1], -2.0f);
  ASSERT_EQ(RealFftInverse(y, y, two.Get(), nullptr), StatusOk);
  EXPECT_EQ(y[0], 3.0f);
  EXPECT_EQ(y[1], 5.0f);
}

// Fault mended: the in-place inverse reorder, done as a plain shift, wrote
// R1 over R(N/2) (and the bin-0 pair over R0 and R1) before reading them.
// Every order now gives in place the bits of out of place; the Nyquist bin
// shows it most directly.
TEST(RealFftInverse, InPlaceKeepsTheNyquistBin) {
  for (int32_t order = 1; order <= 12; ++order) {
    const int64_t n = int64_t{1} << order;
    OwnedPlan plan;
    ASSERT_EQ(RealFftCreate(plan.Out(), order, FftScaleInverse, 0), StatusOk);
    // x[t] = (-1)^t: R(N/2) = N, every other bin 0.
    std::vector<float> spectrum(static_cast<size_t>(n), 0.0f);
    spectrum[size_t(n - 1)] = float(n);
    std::vector<float> separate(static_cast<size_t>(n)), inPlace = spectrum;
    ASSERT_EQ(RealFftInverse(spectrum.data(), separate.data(), plan.Get(), nullptr), StatusOk);
    ASSERT_EQ(RealFftInverse(inPlace.data(), inPlace.data(), plan.Get(), nullptr), StatusOk);
    for (int64_t t = 0; t < n; ++t) {
      EXPECT_NEAR(separate[size_t(t)], t % 2 == 0 ? 1.0f : -1.0f, 1e-5) << order << " " << t;
    }
    EXPECT_EQ(std::memcmp(separate.data(), inPlace.data(), 4 * size_t(n)), 0) << order;
  }
}

// The checks in their order for every column and transform; nothing written.
TEST(RealFftTransforms, ChecksInTheirOrder) {
  FftPlanRecord* complex = nullptr;
  ASSERT_EQ(ComplexFftCreate(&complex, 4, FftScaleNone, 0), StatusOk);
  float x[16] = {}, y[16];
  for (const RealFftColumn& c : kRealFftColumns) {
    OwnedPlan plan;
    ASSERT_EQ(c.create(plan.Out(), 3, FftScaleNone, 0), StatusOk);
    for (Layout layout : kLayouts) {
      for (RealTransformFn t : {Forward(c, layout), Inverse(c, layout)}) {
        std::fill(std::begin(y), std::end(y), 7.0f);
        EXPECT_EQ(t(nullptr, nullptr, nullptr, nullptr), ErrNullPointer);
        EXPECT_EQ(t(nullptr, nullptr, complex, nullptr), ErrTagMismatch);
        EXPECT_EQ(t(nullptr, y, plan.Get(), nullptr), ErrNullPointer);
        EXPECT_EQ(t(x, nullptr, plan.Get(), nullptr), ErrNullPointer);
        for (float v : y) EXPECT_EQ(v, 7.0f);
      }
    }
  }
  // The complex plan is untouched and still runs.
  EXPECT_EQ(complex->id, 5);
  float re[16] = {0, 1}, im[16] = {}, outRe[16], outIm[16];
  EXPECT_EQ(ComplexFftForward(re, im, outRe, outIm, complex, nullptr), StatusOk);
  EXPECT_NEAR(outRe[4], 0.0f, 1e-6);
  EXPECT_NEAR(outIm[4], -1.0f, 1e-6);
  EXPECT_EQ(ComplexFftDestroy(complex), StatusOk);
}

// Without a caller buffer a plan with workBytes > 0 takes and returns one per
// call; when that fails nothing is written.
// Order 14: 1024 bytes in column 0, 8M = 65536 in columns 1 to 3.
TEST(RealFftTransforms, WorkBufferPerCallAndItsFailure) {
  const int64_t n = 1 << 14;
  std::vector<float> x(size_t(n), 1.0f), y(size_t(n), 7.0f);
  for (const RealFftColumn& c : kRealFftColumns) {
    if (!ColumnRunsHere(c.column)) continue;
    OwnedPlan plan;
    ASSERT_EQ(c.create(plan.Out(), 14, FftScaleNone, 0), StatusOk);
    const int32_t workBytes = c.column == 0 ? 1024 : 65536;
    ASSERT_EQ(plan->workBytes, workBytes);
    for (Layout layout : kLayouts) {
      for (RealTransformFn t : {Forward(c, layout), Inverse(c, layout)}) {
        memory_probe::Scope probe;
        EXPECT_EQ(t(x.data(), y.data(), plan.Get(), nullptr), StatusOk);
        EXPECT_EQ(memory_probe::Get().allocations, 1);
        EXPECT_EQ(memory_probe::Get().lastRequest, uint64_t(workBytes) + 40);
        EXPECT_EQ(memory_probe::Get().releases, 1);
        std::fill(y.begin(), y.end(), 7.0f);
        memory_probe::FailAfter(0);
        EXPECT_EQ(t(x.data(), y.data(), plan.Get(), nullptr), ErrNoMemory);
        for (float v : y) ASSERT_EQ(v, 7.0f);
      }
    }
  }
  // Plans without a work buffer ignore the caller's and allocate nothing.
  OwnedPlan small;
  ASSERT_EQ(RealFftCreate(small.Out(), 11, FftScaleNone, 0), StatusOk);
  memory_probe::Scope probe;
  memory_probe::FailAfter(0);
  EXPECT_EQ(RealFftForward(x.data(), y.data(), small.Get(), reinterpret_cast<uint8_t*>(1)), StatusOk);
  EXPECT_EQ(memory_probe::Get().allocations, 0);
}

// Columns 1 to 3 run orders 0 to 3 on their own kernels with column 0's bits.
TEST(RealFftTransforms, SimdColumnsSmallOrdersGiveColumn0Bits) {
  SKIP_UNLESS_COLUMN_RUNS(3);
  for (const RealFftColumn* c = kSimdRealColumnsBegin; c != kSimdRealColumnsEnd; ++c) {
    for (int32_t order = 0; order <= 3; ++order) {
      const int64_t n = int64_t{1} << order;
      const Samples x = real_reference::RandomSamples(n, uint32_t(order));
      const std::vector<float> xf(x.begin(), x.end());
      for (int32_t option : kOptions) {
        OwnedPlan mine, base;
        ASSERT_EQ(c->create(mine.Out(), order, option, 0), StatusOk);
        ASSERT_EQ(RealFftCreate(base.Out(), order, option, 0), StatusOk);
        for (Layout layout : kLayouts) {
          for (bool inPlace : {false, true}) {
            for (bool inverse : {false, true}) {
              const RealTransformFn mineFn = inverse ? Inverse(*c, layout) : Forward(*c, layout);
              const RealTransformFn baseFn =
                  inverse ? Inverse(kRealFftColumns[0], layout) : Forward(kRealFftColumns[0], layout);
              const std::vector<float> got = Transform(mineFn, xf, mine.Get(), inPlace, 4, 8, 0);
              const std::vector<float> want = Transform(baseFn, xf, base.Get(), false, 4, 8, 0);
              EXPECT_EQ(got, want) << "column " << c->column << " order " << order;
            }
          }
        }
      }
    }
  }
}

class RealFftColumnsAgree : public testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(3); }
};

// The same signal and spectrum through every column: each within the
// reference bound of column 0, in both directions and layouts; column 3
// gives column 2's bits.
TEST_P(RealFftColumnsAgree, WithinTheBoundAndColumn3IsColumn2) {
  const int32_t order = GetParam();
  const int64_t n = int64_t{1} << order;
  const Samples x = real_reference::RandomSamples(n, uint32_t(order) + 31);
  const std::vector<float> xf(x.begin(), x.end());
  const double bound = 2 * real_reference::ErrorBound(order);
  for (Layout layout : kLayouts) {
    const std::vector<float> packed =
        real_reference::Pack(real_reference::RandomBins(n, uint32_t(order) + 41), n, layout);
    for (bool inverse : {false, true}) {
      std::vector<std::vector<float>> results;
      for (const RealFftColumn& c : kRealFftColumns) {
        OwnedPlan plan;
        ASSERT_EQ(c.create(plan.Out(), order, FftScaleSqrt, 0), StatusOk);
        const RealTransformFn t = inverse ? Inverse(c, layout) : Forward(c, layout);
        results.push_back(Transform(t, inverse ? packed : xf, plan.Get(), false, 0, 4, 0));
      }
      Samples base(results[0].begin(), results[0].end());
      for (int32_t column = 1; column < 4; ++column) {
        EXPECT_LT(real_reference::RelativeL2(results[size_t(column)].data(), base), bound)
            << "column " << column << (inverse ? " inverse" : " forward");
      }
      EXPECT_EQ(std::memcmp(results[3].data(), results[2].data(), 4 * size_t(n)), 0)
          << (inverse ? "inverse" : "forward");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, RealFftColumnsAgree, testing::Range(0, 23));

}  // namespace
