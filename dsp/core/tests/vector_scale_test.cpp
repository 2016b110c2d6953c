// Scaling and complex multiply of every column against scalar single-precision
// arithmetic, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/core/tests/column_ops.h"
#include "dsp/core/tests/support/guarded_buffer.h"

namespace {

// Checks each column's float scaling and complex multiply against plain scalar arithmetic over
// many lengths and buffer offsets. Inputs come from a seeded generator, expected values are
// computed with ordinary float products, and results are compared as bit patterns, with guard
// checks after the buffered calls. In-place tests must compute their expectations first, because
// the call overwrites its input. One fixture runs on all columns and tests for null before
// optional operations; the other runs only on the SIMD range and calls them directly.
float At(GuardedBuffer& b, int64_t i) {
  float v;
  std::memcpy(&v, b.Bytes() + 4 * i, 4);
  return v;
}

void Put(GuardedBuffer& b, int64_t i, float v) { std::memcpy(b.Bytes() + 4 * i, &v, 4); }

// Comparing patterns is stricter than float equality, which treats +0 and -0 as equal and a NaN as
// unequal to itself.
uint32_t Bits(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  return u;
}

// The same seed reproduces the same data, which lets a test restore a buffer it has scaled. The
// top 24 bits of each state, less 2^23 and divided by 65536, give values from -128 up to just
// below 128, all exact in a float.
void FillValues(GuardedBuffer& b, int64_t n, uint32_t seed) {
  uint32_t x = seed * 747796405u + 2891336453u;
  for (int64_t i = 0; i < n; ++i) {
    x = x * 1664525u + 1013904223u;
    Put(b, i, (static_cast<int32_t>(x >> 8) - (1 << 23)) / 65536.0f);
  }
}

class ColumnScale : public testing::TestWithParam<ColumnOps> {};

// Lengths around the scalar cut-off (11), the prefetch threshold (262144
// floats) and the streaming threshold (16384 blocks of 8).
std::vector<int32_t> ScaleLengths() {
  std::vector<int32_t> lengths;
  for (int32_t n = 1; n <= 80; ++n) lengths.push_back(n);
  // 131079 still makes 16384 blocks of 8 and 131080 makes 16385, the first count above the
  // streaming threshold. Floats consumed while aligning lower the bulk: 262152 with one lead float
  // leaves 262144, which does not prefetch, while 262160 passes the threshold even after three.
  for (int32_t n : {131072, 131079, 131080, 131081, 262144, 262151, 262152, 262160}) lengths.push_back(n);
  return lengths;
}

TEST_P(ColumnScale, InPlaceMatchesScalarProducts) {
  const ColumnOps& ops = GetParam();
  const float factor = -1.7392578125f;
  for (int32_t n : ScaleLengths()) {
    for (int32_t offset = 0; offset < (n <= 80 ? 32 : 6); ++offset) {
      GuardedBuffer b(4 * int64_t{n}, offset);
      FillValues(b, n, uint32_t(n + offset));
      std::vector<float> expect(static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i) expect[size_t(i)] = factor * At(b, i);
      ASSERT_EQ(ops.scaleFloatsInPlace(factor, b.Floats(), n), StatusOk);
      for (int32_t i = 0; i < n; ++i) {
        ASSERT_EQ(Bits(At(b, i)), Bits(expect[size_t(i)])) << "n " << n << " offset " << offset << " i " << i;
      }
      ASSERT_TRUE(b.GuardsIntact());
      // The kernel entry may be null. Where present it gets the same refilled input, so the
      // expectations computed above still hold.
      if (ops.scaleFloatsInPlaceKernel != nullptr) {
        FillValues(b, n, uint32_t(n + offset));
        ops.scaleFloatsInPlaceKernel(factor, b.Floats(), n);
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(Bits(At(b, i)), Bits(expect[size_t(i)]));
        ASSERT_TRUE(b.GuardsIntact());
      }
    }
  }
}

class SimdColumnScale : public testing::TestWithParam<ColumnOps> {};

TEST_P(SimdColumnScale, OutOfPlaceMatchesScalarProducts) {
  const ColumnOps& ops = GetParam();
  const float factor = 3.140625f;
  for (int32_t n : ScaleLengths()) {
    const int32_t offsets = n <= 80 ? 32 : 6;
    for (int32_t so = 0; so < offsets; ++so) {
      // Pairs equal and differing offsets, wrapped to the range in use: with 32 offsets, so = 30
      // gives 30, 2, 31 and 24.
      for (int32_t dof : {so, (so + 4) % offsets, (so + 1) % offsets, (so * 5 + 2) % offsets}) {
        GuardedBuffer src(4 * int64_t{n}, so), dst(4 * int64_t{n}, dof);
        FillValues(src, n, uint32_t(n * 3 + so));
        ASSERT_EQ(ops.scaleFloats(src.Floats(), factor, dst.Floats(), n), StatusOk);
        for (int32_t i = 0; i < n; ++i) {
          ASSERT_EQ(Bits(At(dst, i)), Bits(factor * At(src, i))) << "n " << n << " " << so << "/" << dof;
        }
        ASSERT_TRUE(dst.GuardsIntact());
      }
    }
  }
}

// The patterns include a quiet and a signalling NaN, negative zero and the smallest denormal.
// Multiplying could quiet the signalling NaN, so a factor of one has to skip the arithmetic.
// memcmp is needed because NaNs never compare equal.
TEST_P(ColumnScale, FactorOneLeavesEveryBit) {
  const ColumnOps& ops = GetParam();
  const uint32_t patterns[] = {0x7fc12345u, 0xffa00001u, 0x80000000u, 0x00000001u, 0x7f800000u, 0x3f800000u};
  std::vector<float> data(64);
  for (size_t i = 0; i < data.size(); ++i) std::memcpy(&data[i], &patterns[i % 6], 4);
  const std::vector<float> before = data;
  ASSERT_EQ(ops.scaleFloatsInPlace(1.0f, data.data(), 64), StatusOk);
  EXPECT_EQ(std::memcmp(before.data(), data.data(), 64 * 4), 0);
  if (ops.scaleFloats != nullptr) {
    std::vector<float> out(64, 5.0f);
    ASSERT_EQ(ops.scaleFloats(data.data(), 1.0f, out.data(), 64), StatusOk);
    EXPECT_EQ(std::memcmp(before.data(), out.data(), 64 * 4), 0);
  }
}

// Real products would give -0 for -3 times 0 and NaN for the element at 7, so this passes only if
// zero factors of either sign take the fill path.
TEST_P(ColumnScale, ZeroFactorsWritePositiveZero) {
  const ColumnOps& ops = GetParam();
  for (float zero : {0.0f, -0.0f}) {
    std::vector<float> data(50, -3.0f);
    data[7] = std::numeric_limits<float>::quiet_NaN();
    ASSERT_EQ(ops.scaleFloatsInPlace(zero, data.data(), 50), StatusOk);
    for (float v : data) EXPECT_EQ(Bits(v), 0u);
    if (ops.scaleFloats != nullptr) {
      std::vector<float> out(50, 9.0f);
      ASSERT_EQ(ops.scaleFloats(data.data(), zero, out.data(), 50), StatusOk);
      for (float v : out) EXPECT_EQ(Bits(v), 0u);
    }
  }
}

// NaN compares unequal to both 1 and 0, so it passes the shortcuts and reaches the multiplication.
TEST_P(ColumnScale, NanFactorMultiplies) {
  const ColumnOps& ops = GetParam();
  std::vector<float> data(40, 2.0f);
  ASSERT_EQ(ops.scaleFloatsInPlace(std::numeric_limits<float>::quiet_NaN(), data.data(), 40), StatusOk);
  for (float v : data) EXPECT_TRUE(std::isnan(v));
}

TEST_P(SimdColumnScale, ComplexProductsMatchFormula) {
  const ColumnOps& ops = GetParam();
  // Counts up to 40 cover each remainder after the four-element steps; 7, for example, is one step
  // and three scalar elements.
  for (uint32_t n = 0; n <= 40; ++n) {
    for (int32_t offset : {0, 4, 8, 12, 1, 2}) {
      GuardedBuffer a(8 * int64_t{n} + 4, offset), b(8 * int64_t{n} + 4, (offset + 4) % 16),
          out(8 * int64_t{n}, (offset * 3) % 16);
      FillValues(a, 2 * n, n * 11 + offset);
      FillValues(b, 2 * n, n * 13 + offset);
      std::vector<float> expect(2 * n);
      for (uint32_t k = 0; k < n; ++k) {
        const float p = At(a, 2 * k), q = At(a, 2 * k + 1), r = At(b, 2 * k), s = At(b, 2 * k + 1);
        expect[2 * k] = p * r - q * s;
        expect[2 * k + 1] = q * r + p * s;
      }
      ops.mulComplex(a.Floats(), b.Floats(), out.Floats(), n);
      for (uint32_t i = 0; i < 2 * n; ++i) ASSERT_EQ(Bits(At(out, i)), Bits(expect[i])) << n << " " << offset;
      ASSERT_TRUE(out.GuardsIntact());
      // Runs after the out-of-place call because it overwrites b, the second operand; a is only
      // read.
      ops.mulComplexInPlace(a.Floats(), b.Floats(), n);
      for (uint32_t i = 0; i < 2 * n; ++i) ASSERT_EQ(Bits(At(b, i)), Bits(expect[i])) << n << " " << offset;
      ASSERT_TRUE(b.GuardsIntact());
    }
  }
}

// Five elements take one four-element step and one scalar element. The fourth product is (-1 -
// i)(-1 + i) = 2.
TEST(ComplexProduct, KnownValues) {
  // (1 + 2i)(3 + 4i) = -5 + 10i; (0 + 1i)(0 + 1i) = -1.
  const float a[10] = {1, 2, 0, 1, 2, 0, -1, -1, 0.5f, 0};
  const float b[10] = {3, 4, 0, 1, 0, 3, -1, 1, 4, 4};
  const float expect[10] = {-5, 10, -1, 0, 0, 6, 2, 0, 2, 2};
  // Starts at 1 because column 0 has no complex multiply.
  for (int c = 1; c < 4; ++c) {
    float out[10];
    kColumns[c].mulComplex(a, b, out, 5);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], expect[i]) << "column " << c << " " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(AllColumns, ColumnScale, testing::ValuesIn(kColumns), ColumnName);
// These tests call scaleFloats and the complex multiplies without a null check, so each column in
// this range must supply them.
INSTANTIATE_TEST_SUITE_P(SimdColumns, SimdColumnScale,
                         testing::ValuesIn(kSimdColumnsBegin, kSimdColumnsEnd), ColumnName);

}  // namespace
