// The 1- to 8-point real kernels: known answers, agreement with a DFT, and
// bit-identical results in every dispatch row and kernel table, in place and
// out of place.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "dsp/core/dispatch_rows.h"
#include "dsp/dsp.h"
#include "dsp/realfft_fir/real_fft_kernels.h"
#include "dsp/realfft_fir/tests/real_fft_reference.h"

namespace {

using real_reference::Layout;

// One kernel of any row or table, with the factor the scaled ones take.
struct Kernel {
  // The order is the base-2 logarithm of the length, so orders 0 to 3 mean 1, 2, 4 and 8 points.
  // The flag for scaling decides which of the two pointers may be called; the other is null or has
  // the wrong type.
  std::string where;
  int32_t order;
  bool inverse, scaled;
  RealFftKernel plain;
  RealFftKernelScaled withFactor;

  // An unscaled kernel ignores s, so callers can pass a factor without checking which sort they
  // hold.
  void Run(const float* x, float* y, float s) const {
    scaled ? withFactor(x, y, s) : plain(x, y);
  }
};

// Every kernel reachable by the transforms: the dispatch rows 17 to 32 and
// the two tables of the HalfSpectrumNyquistSecond transforms.
std::vector<Kernel> AllKernels() {
  // The order of insertion matters: the dispatch rows of column 0 go in first, and Column0Kernel
  // returns the first match it finds.
  std::vector<Kernel> all;
  for (int32_t c = 0; c < CpuVariantColumns; ++c) {
    for (bool inverse : {false, true}) {
      for (bool scaled : {false, true}) {
        const int32_t row =
            SmallKernelRow(inverse ? RowRealInverseKernels : RowRealForwardKernels, c, scaled);
        for (int32_t order = 0; order < 4; ++order) {
          // The dispatch table keeps its entries under one generic function type. Both casts are
          // stored, but only the one matching the row's scaled flag has the kernel's real
          // signature, and Run calls just that one.
          const CpuVariantEntry e = CpuVariantTable[row][order];
          all.push_back({"row " + std::to_string(row), order, inverse, scaled,
                         reinterpret_cast<RealFftKernel>(e),
                         reinterpret_cast<RealFftKernelScaled>(e)});
        }
      }
    }
  }
  // Each table adds 16 kernels: four orders, two directions, with and without a factor. The
  // pointer that does not apply is null here, so a wrong choice in Run would crash.
  for (const RealFftKernelTable* t : {&column0::NyquistSecondKernels, &column2::NyquistSecondKernels}) {
    const std::string name = t == &column0::NyquistSecondKernels ? "table 0-1" : "table 2-3";
    for (int32_t order = 0; order < 4; ++order) {
      all.push_back({name, order, false, false, t->forward[order], nullptr});
      all.push_back({name, order, false, true, nullptr, t->forwardScaled[order]});
      all.push_back({name, order, true, false, t->inverse[order], nullptr});
      all.push_back({name, order, true, true, nullptr, t->inverseScaled[order]});
    }
  }
  return all;
}

// Gives the reference kernel for a comparison. The result points into the given vector, which must
// outlive it. A missing kernel throws, so the test fails instead of comparing against nothing.
const Kernel& Column0Kernel(const std::vector<Kernel>& all, int32_t order, bool inverse,
                            bool scaled) {
  for (const Kernel& k : all) {
    if (k.order == order && k.inverse == inverse && k.scaled == scaled) return k;
  }
  throw std::logic_error("no kernel");
}

TEST(RealSmallKernels, KnownAnswers) {
  for (const Kernel& k : AllKernels()) {
    if (k.scaled) continue;
    float y[8];
    if (k.order == 2 && !k.inverse) {
      // The sum is 10 and the alternating sum 1 - 2 + 3 - 4 is -2; these two real bins fill the
      // first two floats. Bin 1 is (1 - 3) + i(4 - 2) = -2 + 2i and follows as real and imaginary
      // part.
      const float x[4] = {1, 2, 3, 4};
      k.Run(x, y, 1);
      EXPECT_EQ(std::vector<float>(y, y + 4), (std::vector<float>{10, -2, -2, 2})) << k.where;
    }
    if (k.order == 2 && k.inverse) {
      // The spectrum of 1, 2, 3, 4 comes back four times as large because the inverse does not
      // divide by the length. The first output is 10 - 2 + 2 * (-2) = 4.
      const float x[4] = {10, -2, -2, 2};
      k.Run(x, y, 1);
      EXPECT_EQ(std::vector<float>(y, y + 4), (std::vector<float>{4, 8, 12, 16})) << k.where;
    }
    if (k.order == 3 && !k.inverse) {
      // An impulse has 1 + 0i in every bin, so the packed result starts 1, 1 for the two real bins
      // and goes on in pairs 1, 0. Constant input leaves only the sum, 8.
      const float impulse[8] = {1, 0, 0, 0, 0, 0, 0, 0}, ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
      k.Run(impulse, y, 1);
      EXPECT_EQ(std::vector<float>(y, y + 8), (std::vector<float>{1, 1, 1, 0, 1, 0, 1, 0}))
          << k.where;
      k.Run(ones, y, 1);
      EXPECT_EQ(std::vector<float>(y, y + 8), (std::vector<float>{8, 0, 0, 0, 0, 0, 0, 0}))
          << k.where;
    }
    // Sum and difference, 3 + 5 and 3 - 5. The two-point transform is the same in both directions,
    // so direction is not checked.
    if (k.order == 1) {
      const float x[2] = {3, 5};
      k.Run(x, y, 1);
      EXPECT_EQ(y[0], 8.0f);
      EXPECT_EQ(y[1], -2.0f);
    }
    // A single point is its own spectrum, so either direction must copy it.
    if (k.order == 0) {
      const float x[1] = {-7.5f};
      k.Run(x, y, 1);
      EXPECT_EQ(y[0], -7.5f);
    }
  }
}

// Forward kernels against the DFT in HalfSpectrumNyquistSecond, inverse
// kernels against the unnormalised inverse DFT, scaled ones against the
// factor times those.
TEST(RealSmallKernels, MatchTheDft) {
  for (const Kernel& k : AllKernels()) {
    const int64_t n = int64_t{1} << k.order;
    // The factor 1 for unscaled kernels lets the reference be multiplied in every case without a
    // branch.
    const float s = k.scaled ? 0.375f : 1.0f;
    for (uint32_t seed = 0; seed < 20; ++seed) {
      std::vector<float> y(static_cast<size_t>(n));
      if (!k.inverse) {
        const real_reference::Samples x = real_reference::RandomSamples(n, seed);
        const std::vector<float> in(x.begin(), x.end());
        k.Run(in.data(), y.data(), s);
        real_reference::Bins want = real_reference::Forward(x);
        for (auto& b : want) b *= s;
        EXPECT_LT(real_reference::RelativeL2(real_reference::Unpack(y.data(), n, Layout::NyquistSecond), want),
                  1e-6)
            << k.where << " order " << k.order;
      } else {
        const real_reference::Bins bins = real_reference::RandomBins(n, seed);
        const std::vector<float> in = real_reference::Pack(bins, n, Layout::NyquistSecond);
        k.Run(in.data(), y.data(), s);
        // The reference starts from the packed floats, not from the original bins, so rounding
        // while packing is not counted as an error of the kernel.
        real_reference::Samples want =
            real_reference::Inverse(real_reference::Unpack(in.data(), n, Layout::NyquistSecond), n);
        for (double& v : want) v *= s;
        EXPECT_LT(real_reference::RelativeL2(y.data(), want), 1e-6) << k.where << " order " << k.order;
      }
    }
  }
}

// Every build and table gives column 0's bits, in place and out of place.
TEST(RealSmallKernels, BitIdenticalEverywhereAndInPlace) {
  const std::vector<Kernel> all = AllKernels();
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> d(-100.0f, 100.0f);
  for (int32_t round = 0; round < 200; ++round) {
    float x[8];
    for (float& v : x) v = d(rng);
    const float s = d(rng);
    // Column 0's own kernels are in the list too, so for them the in-place comparison is the one
    // that tells something new.
    for (const Kernel& k : all) {
      float want[8], got[8], inPlace[8];
      Column0Kernel(all, k.order, k.inverse, k.scaled).Run(x, want, s);
      k.Run(x, got, s);
      // Source and destination are the same array here. A kernel that stored an output before
      // loading every input it still needs would differ from the reference.
      std::memcpy(inPlace, x, sizeof x);
      k.Run(inPlace, inPlace, s);
      // Only the first 4, 8, 16 or 32 bytes are outputs; beyond them want and got are
      // uninitialised for the shorter kernels. Comparing bytes also tells -0 from +0, which a
      // float comparison would not.
      const size_t bytes = sizeof(float) << k.order;
      EXPECT_EQ(std::memcmp(want, got, bytes), 0) << k.where << " order " << k.order;
      EXPECT_EQ(std::memcmp(want, inPlace, bytes), 0) << k.where << " order " << k.order;
    }
  }
}

// The 8-point pair returns 8 x, and x itself with the scaled inverse at 1/8.
TEST(RealSmallKernels, EightPointRoundTrip) {
  const float x[8] = {0.5f, -1, 2, 0.25f, 3, -2, 1, 0.125f};
  float spectrum[8], y[8];
  column0::RealFftKernels::RealFft8Forward(x, spectrum);
  column0::RealFftKernels::RealFft8Inverse(spectrum, y);
  // The values are eight times larger here than after the scaled inverse, so the absolute
  // tolerance is wider. The first one should be 8 * 0.5 = 4.
  for (int32_t i = 0; i < 8; ++i) EXPECT_NEAR(y[i], 8 * x[i], 1e-5) << i;
  // The spectrum is used a second time, so this relies on the first inverse leaving its input
  // unchanged.
  column0::RealFftKernels::RealFft8InverseScaled(spectrum, y, 0.125f);
  for (int32_t i = 0; i < 8; ++i) EXPECT_NEAR(y[i], x[i], 1e-6) << i;
}

}  // namespace
