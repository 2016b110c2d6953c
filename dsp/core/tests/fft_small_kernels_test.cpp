// The 1- to 8-point kernels of rows 33 to 40: one association in every
// column, so bit-identical results in and out of place; the sharing of builds
// between columns; and the transforms they compute.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "dsp/core/fft_complex_column.h"
#include "dsp/core/fft_complex_forward.h"
#include "dsp/core/fft_complex_plan.h"
#include "dsp/core/fft_small_kernels.h"
#include "dsp/core/tests/fft_reference.h"
#include "dsp/dsp.h"

namespace {

// The plain kernels sit in rows 33, 35, 37 and 39 and the scaled ones in the rows after them, so
// scaled column 2 is row 34 + 4 = 38. Within these rows the second index is the order, not the
// column.
SmallFftKernel Plain(int32_t column, int32_t order) {
  return reinterpret_cast<SmallFftKernel>(
      CpuVariantTable[33 + 2 * column][order]);
}

SmallFftKernelScaled Scaled(int32_t column, int32_t order) {
  return reinterpret_cast<SmallFftKernelScaled>(
      CpuVariantTable[34 + 2 * column][order]);
}

// The same seed gives the same values, and eight are drawn whatever the order. A kernel of n
// points reads the first n.
struct Data {
  explicit Data(uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-4.0f, 4.0f);
    for (float& v : re) v = d(rng);
    for (float& v : im) v = d(rng);
  }
  float re[8], im[8];
};

// Comparing bytes is stricter than comparing floats: +0 and -0 count as different.
bool SameBits(const float* a, const float* b, int32_t n) { return std::memcmp(a, b, 4 * size_t(n)) == 0; }

TEST(SmallFftKernels, EveryColumnMatchesColumnZeroBitForBit) {
  const float factors[] = {0.125f, 0.35355338f, -3.0f, 1.0f};
  for (uint32_t seed = 0; seed < 50; ++seed) {
    const Data in(seed);
    for (int32_t order = 0; order <= 3; ++order) {
      const int32_t n = 1 << order;
      for (int32_t scaled = 0; scaled < 2; ++scaled) {
        const float factor = factors[seed % 4];
        // Column 0 run out of place is the yardstick. The loop below includes column 0 again,
        // which also checks its in-place result.
        float wantRe[8], wantIm[8];
        scaled ? Scaled(0, order)(in.re, in.im, wantRe, wantIm, factor)
               : Plain(0, order)(in.re, in.im, wantRe, wantIm);
        for (int32_t column = 0; column < CpuVariantColumns; ++column) {
          float outRe[8], outIm[8];
          // The call overwrites its input, so each column starts from a fresh copy.
          Data inPlace = in;
          if (scaled) {
            Scaled(column, order)(in.re, in.im, outRe, outIm, factor);
            Scaled(column, order)(inPlace.re, inPlace.im, inPlace.re, inPlace.im, factor);
          } else {
            Plain(column, order)(in.re, in.im, outRe, outIm);
            Plain(column, order)(inPlace.re, inPlace.im, inPlace.re, inPlace.im);
          }
          // Only the first n values are compared, because the kernel has not set the rest of the
          // output arrays at smaller orders.
          ASSERT_TRUE(SameBits(outRe, wantRe, n) && SameBits(outIm, wantIm, n))
              << "column " << column << " order " << order << " scaled " << scaled;
          ASSERT_TRUE(SameBits(inPlace.re, wantRe, n) && SameBits(inPlace.im, wantIm, n))
              << "in place, column " << column << " order " << order << " scaled " << scaled;
        }
      }
    }
  }
}

TEST(SmallFftKernels, ComputeTheDft) {
  for (uint32_t seed = 0; seed < 20; ++seed) {
    const Data in(seed + 1000);
    for (int32_t order = 0; order <= 3; ++order) {
      const int32_t n = 1 << order;
      fft_reference::Spectrum x(static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i) x[size_t(i)] = {in.re[i], in.im[i]};
      const auto want = fft_reference::Dft(x, -1);
      float re[8], im[8];
      Plain(0, order)(in.re, in.im, re, im);
      fft_reference::Spectrum got(static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i) got[size_t(i)] = {re[i], im[i]};
      EXPECT_LT(fft_reference::RelativeL2(got, want), fft_reference::ErrorBound(order)) << order;
      Scaled(0, order)(in.re, in.im, re, im, 0.5f);
      // Scaling by 0.5 and doubling again are exact for values of this size, so the scaled kernel
      // can be held to the same error bound.
      for (int32_t i = 0; i < n; ++i) got[size_t(i)] = {2 * re[i], 2 * im[i]};
      EXPECT_LT(fft_reference::RelativeL2(got, want), fft_reference::ErrorBound(order)) << order;
    }
  }
}

// The 8-point kernel's constant and the +0 it keeps: an impulse at 1 gives
// the eighth roots of unity with c = 0x3F3504F3.
TEST(SmallFftKernels, EightPointImpulseGivesTheRootsOfUnity) {
  // For an impulse at index 1, output k is exp(-2 pi i k / 8). At k = 1 that is (c, -c) and at k =
  // 2 it is (0, -1).
  const float re[8] = {0, 1, 0, 0, 0, 0, 0, 0}, im[8] = {};
  float outRe[8], outIm[8];
  Plain(0, 3)(re, im, outRe, outIm);
  const float c = 0.70710677f;
  const float wantRe[8] = {1, c, 0, -c, -1, -c, 0, c};
  const float wantIm[8] = {0, -c, -1, -c, 0, c, 1, c};
  for (int32_t k = 0; k < 8; ++k) {
    EXPECT_EQ(outRe[k], wantRe[k]) << k;
    EXPECT_EQ(outIm[k], wantIm[k]) << k;
  }
}

// Which builds the rows share, as the columns' code is the same.
TEST(SmallFftKernels, RowsShareBuildsBetweenColumns) {
  // Returns the raw table entry, so equal values mean that two columns run the same function and
  // not merely that their results agree.
  auto entry = [](int32_t column, bool scaled, int32_t order) {
    return CpuVariantTable[33 + 2 * column + (scaled ? 1 : 0)][order];
  };
  for (int32_t c = 1; c < 4; ++c) EXPECT_EQ(entry(c, false, 0), entry(0, false, 0));
  EXPECT_EQ(entry(1, false, 1), entry(0, false, 1));
  EXPECT_EQ(entry(1, true, 0), entry(0, true, 0));
  EXPECT_EQ(entry(1, true, 1), entry(0, true, 1));
  for (int32_t order = 2; order <= 3; ++order) {
    for (bool scaled : {false, true}) EXPECT_NE(entry(1, scaled, order), entry(0, scaled, order));
  }
  for (bool scaled : {false, true}) {
    // The plain 1-point kernel is one function in all four columns, as checked above. The plain
    // rows therefore start at order 1 here, or the inequality with column 0 would fail.
    for (int32_t order = scaled ? 0 : 1; order <= 2; ++order) {
      EXPECT_EQ(entry(3, scaled, order), entry(2, scaled, order));
      EXPECT_NE(entry(2, scaled, order), entry(0, scaled, order));
    }
    // Columns 2 and 3 share their kernels up to 4 points, but each has its own 8-point kernel.
    EXPECT_NE(entry(3, scaled, 3), entry(2, scaled, 3));
    EXPECT_NE(entry(2, scaled, 3), entry(1, scaled, 3));
  }
}

// Each column's ComplexFftForward runs its own rows at orders 0 to 3, with
// a plan made by its own create, and agrees with column 0 bit for bit.
TEST(SmallFftKernels, EveryColumnFrontRunsItsRows) {
  using CreateFn = int32_t (*)(FftPlanRecord**, int32_t, int32_t, int32_t);
  using ForwardFn = int32_t (*)(const float*, const float*, float*, float*, const FftPlanRecord*,
                                uint8_t*);
  // Both arrays are indexed by column and must keep the same sequence, so that a plan goes to the
  // front of the column that made it.
  const CreateFn create[] = {column0::ComplexFftCreate, column1::ComplexFft::ComplexFftCreate,
                             column2::ComplexFft::ComplexFftCreate, column3::ComplexFft::ComplexFftCreate};
  const ForwardFn forward[] = {column0::ComplexFftForward, column1::ComplexFft::ComplexFftForward,
                               column2::ComplexFft::ComplexFftForward, column3::ComplexFft::ComplexFftForward};
  const Data in(77);
  for (int32_t order = 0; order <= 3; ++order) {
    const int32_t n = 1 << order;
    for (int32_t option : {FftScaleNone, FftScaleSqrt}) {
      // Filled on the first pass of the column loop, so column 0 has to run before the others.
      float wantRe[8], wantIm[8];
      for (int32_t column = 0; column < 4; ++column) {
        FftPlanRecord* plan = nullptr;
        ASSERT_EQ(create[column](&plan, order, option, 0), StatusOk);
        float re[8], im[8];
        // No work buffer is passed, because plans of orders 0 to 3 have workBytes 0.
        ASSERT_EQ(forward[column](in.re, in.im, re, im, plan, nullptr), StatusOk);
        if (column == 0) std::memcpy(wantRe, re, sizeof re), std::memcpy(wantIm, im, sizeof im);
        EXPECT_TRUE(SameBits(re, wantRe, n) && SameBits(im, wantIm, n)) << column << " " << order;
        EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
      }
    }
  }
}

}  // namespace
