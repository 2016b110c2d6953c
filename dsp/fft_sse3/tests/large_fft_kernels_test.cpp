// The large-order pieces of column 1: the strip pass kernels on their
// documented examples, the split and interleaved strip copies, the checked
// copy, and the facts of the large-order plan tables. (The bit-reversal
// kernels: bit_reverse_kernels_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "dsp/core/fft_complex_column.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/dsp.h"
#include "dsp/fft_sse3/soa_pass_kernels.h"
#include "dsp/fft_sse3/tests/column_guard.h"

namespace {

using Passes = SoaPassKernels<column1::Column>;

int64_t ReverseBits(int64_t x, int32_t bits) {
  int64_t r = 0;
  for (int32_t b = 0; b < bits; ++b) r |= ((x >> b) & 1) << (bits - 1 - b);
  return r;
}

class Column1Kernels : public testing::Test {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(1); }
};

using Spectrum = std::vector<std::complex<double>>;

// Segments holding x0, x2, x1, x3 (radix 4) or x0, x4, x2, x6, x1, x5, x3,
// x7 (radix 8), at m = 4 positions and unit twiddles, become the R-point
// transforms in natural order; the inverse uses exp(+2 pi i q s / R), with
// no division. Two groups with the same records equal two calls.
TEST_F(Column1Kernels, SoaPassesTransformTheirSegments) {
  using PassFn = void (*)(const float*, float*, uint64_t, int64_t, const float*);
  struct Case {
    int32_t radix, sign;
    PassFn pass;
  };
  const Case cases[] = {{2, -1, Passes::SoaRadix2PassForward}, {2, +1, Passes::SoaRadix2PassInverse},
                        {4, -1, Passes::SoaRadix4PassForward}, {4, +1, Passes::SoaRadix4PassInverse},
                        {8, -1, Passes::SoaRadix8PassForward}, {8, +1, Passes::SoaRadix8PassInverse}};
  for (const Case& c : cases) {
    const int32_t bits = c.radix == 2 ? 1 : c.radix == 4 ? 2 : 3;
    const int64_t m = 4, groups = 2;
    alignas(16) float records[7 * 8 * 1];
    for (int32_t k = 0; k < c.radix - 1; ++k) {
      for (int32_t l = 0; l < 4; ++l) records[8 * k + l] = 1.0f, records[8 * k + 4 + l] = 0.0f;
    }
    // Point p of segment j of group g: value x_(rev(j)) of lane p.
    std::vector<Spectrum> x(size_t(groups * m), Spectrum(size_t(c.radix)));
    std::vector<float> buffer(size_t(2 * groups * c.radix * m) + 4);
    float* data = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(buffer.data()) + 15) & ~uintptr_t{15});
    for (int64_t g = 0; g < groups; ++g) {
      for (int32_t j = 0; j < c.radix; ++j) {
        for (int64_t p = 0; p < m; ++p) {
          const std::complex<double> v(double(g * 100 + j * 10 + p), double(j - p) + 0.5);
          x[size_t(g * m + p)][size_t(ReverseBits(j, bits))] = v;
          const int64_t point = g * c.radix * m + j * m + p;
          data[8 * (point / 4) + point % 4] = float(v.real());
          data[8 * (point / 4) + 4 + point % 4] = float(v.imag());
        }
      }
    }
    c.pass(data, data, uint64_t(m), groups, records);
    for (int64_t g = 0; g < groups; ++g) {
      for (int64_t p = 0; p < m; ++p) {
        for (int32_t q = 0; q < c.radix; ++q) {
          std::complex<double> want = 0;
          for (int32_t s = 0; s < c.radix; ++s) {
            want += x[size_t(g * m + p)][size_t(s)] * std::polar(1.0, c.sign * 2 * M_PI * q * s / c.radix);
          }
          const int64_t point = g * c.radix * m + q * m + p;
          EXPECT_NEAR(data[8 * (point / 4) + point % 4], want.real(), 1e-4) << c.radix << " " << c.sign;
          EXPECT_NEAR(data[8 * (point / 4) + 4 + point % 4], want.imag(), 1e-4) << c.radix << " " << c.sign;
        }
      }
    }
  }
}

// Gather then scatter restores both arrays, at any alignment; the strip in
// the work buffer is row by row in SoaBlocks.
TEST_F(Column1Kernels, SplitStripCopies) {
  const int64_t stride = 64, rows = 4, width = 16, first = 8;
  for (int32_t offset : {0, 4, 8}) {
    GuardedBuffer re(4 * stride * rows, offset), im(4 * stride * rows, offset), work(8 * rows * width, 0);
    re.FillPattern(1), im.FillPattern(2);
    std::vector<uint8_t> keepRe(re.Bytes(), re.Bytes() + re.Size()), keepIm(im.Bytes(), im.Bytes() + im.Size());
    Passes::GatherSplitRows(re.Floats() + first, im.Floats() + first, work.Floats(), stride, rows, width);
    for (int64_t r = 0; r < rows; ++r) {
      for (int64_t p = 0; p < width; ++p) {
        const int64_t point = r * width + p;
        EXPECT_EQ(work.Floats()[8 * (point / 4) + point % 4], re.Floats()[first + r * stride + p]);
        EXPECT_EQ(work.Floats()[8 * (point / 4) + 4 + point % 4], im.Floats()[first + r * stride + p]);
      }
    }
    std::memset(re.Bytes(), 0, size_t(re.Size()));
    std::memcpy(re.Bytes(), keepRe.data(), size_t(4 * first));
    Passes::ScatterSplitRows(re.Floats() + first, im.Floats() + first, work.Floats(), stride, rows, width);
    for (int64_t r = 0; r < rows; ++r) {
      EXPECT_EQ(std::memcmp(re.Bytes() + 4 * (first + r * stride), keepRe.data() + 4 * (first + r * stride), 4 * width), 0);
    }
    EXPECT_EQ(std::memcmp(im.Bytes(), keepIm.data(), keepIm.size()), 0);
    EXPECT_TRUE(re.GuardsIntact() && im.GuardsIntact() && work.GuardsIntact());
  }
}

// The interleaved strip copies of rows held as SoaBlocks, from the strip's
// first point c (floats 2c on): the gather copies each row's S points as
// they are; the scatter with interleave 0 puts them back byte for byte,
// with interleave 1 in interleaved order (point p's real part at float 2p,
// its imaginary part at 2p + 1). Nothing outside the strip is touched, at
// any alignment of the data.
TEST_F(Column1Kernels, InterleavedStripCopies) {
  const int64_t stride = 64, rows = 4, width = 16, first = 8;
  const int64_t bytes = 8 * stride * rows;
  for (int32_t offset : {0, 4, 8}) {
    GuardedBuffer data(bytes, offset), work(8 * rows * width, 0);
    data.FillPattern(3);
    const std::vector<uint8_t> keep(data.Bytes(), data.Bytes() + bytes);
    const float* original = reinterpret_cast<const float*>(keep.data());
    const auto inStrip = [&](int64_t point) {
      const int64_t column = point % stride;
      return column >= first && column < first + width;
    };
    Passes::GatherRows(data.Floats() + 2 * first, work.Floats(), stride, rows, width);
    for (int64_t r = 0; r < rows; ++r) {
      EXPECT_EQ(std::memcmp(work.Bytes() + 8 * r * width, keep.data() + 8 * (r * stride + first), size_t(8 * width)), 0)
          << offset << " row " << r;
    }
    for (int32_t interleave : {0, 1}) {
      std::memset(data.Bytes(), 0, size_t(bytes));
      for (int64_t p = 0; p < stride * rows; ++p) {
        if (!inStrip(p)) std::memcpy(data.Bytes() + 8 * p, keep.data() + 8 * p, 8);
      }
      Passes::ScatterRows(data.Floats() + 2 * first, work.Floats(), stride, rows, width, interleave);
      for (int64_t p = 0; p < stride * rows; ++p) {
        const float* got = data.Floats() + 2 * p;
        if (!inStrip(p) || interleave == 0) {
          EXPECT_EQ(std::memcmp(got, original + 2 * p, 8), 0) << offset << " point " << p;
        } else {
          // Lane p mod 4 of the block of four from point 4 (p/4).
          const float* block = original + 8 * (p / 4);
          EXPECT_EQ(got[0], block[p % 4]) << offset << " point " << p;
          EXPECT_EQ(got[1], block[4 + p % 4]) << offset << " point " << p;
        }
      }
    }
    EXPECT_TRUE(data.GuardsIntact() && work.GuardsIntact());
  }
}

TEST_F(Column1Kernels, CopyBytesChecked) {
  uint8_t a[8] = {1, 2, 3, 4, 5, 6, 7, 8}, b[8] = {};
  EXPECT_EQ(Passes::CopyBytesChecked(a, b, 0), ErrSize);
  EXPECT_EQ(Passes::CopyBytesChecked(a, nullptr, 8), ErrNullPointer);
  EXPECT_EQ(Passes::CopyBytesChecked(nullptr, b, 8), ErrNullPointer);
  for (uint8_t v : b) EXPECT_EQ(v, 0);
  EXPECT_EQ(Passes::CopyBytesChecked(a, b, 8), StatusOk);
  EXPECT_EQ(std::memcmp(a, b, 8), 0);
}

int64_t Offset(const FftPlanRecord* plan, const void* p) {
  return reinterpret_cast<const uint8_t*>(p) - reinterpret_cast<const uint8_t*>(plan);
}

// Order 17: twiddles at T (the order-14 table), crossTwiddles[0] at 262336
// bytes from the record holding 256 strips of 16 radix-8 records (917504
// bytes), lane 0 of strip 0 equal to 1 + 0i for every k, workBytes 131072;
// crossTwiddles[1] set only from order 25, between the order-14 row table
// and crossTwiddles[0]; order 20 with the blocked bit-reversal table.
TEST_F(Column1Kernels, LargeOrderPlanTables) {
  FftPlanRecord* plan = nullptr;
  ASSERT_EQ(column1::ComplexFft::ComplexFftCreate(&plan, 17, FftScaleNone, 0), StatusOk);
  EXPECT_EQ(Offset(plan, plan->twiddles), 131264);
  EXPECT_EQ(Offset(plan, plan->crossTwiddles[0]), 262336);
  EXPECT_EQ(plan->crossTwiddles[1], nullptr);
  EXPECT_EQ(plan->crossTwiddles[2], nullptr);
  EXPECT_EQ(plan->workBytes, 131072);
  EXPECT_EQ(256 * 16 * 224, 917504);
  for (int64_t strip = 0; strip < 256; ++strip) {
    const float* record = plan->crossTwiddles[0] + strip * 16 * 56;
    for (int32_t k = 1; k < 8; ++k) {
      // j = 64 strip for lane 0 of the strip's first record, L = 2^17.
      const double angle = 2 * M_PI * double(k * 64 * strip) / 131072;
      ASSERT_NEAR(record[8 * (k - 1)], std::cos(angle), 1.2e-7) << strip;
      ASSERT_NEAR(record[8 * (k - 1) + 4], -std::sin(angle), 1.2e-7) << strip;
      if (strip == 0) {
        EXPECT_EQ(record[8 * (k - 1)], 1.0f);
        EXPECT_EQ(record[8 * (k - 1) + 4], 0.0f);
      }
    }
  }
  // The last record of the region: strip 255, group 15, lane 3 (j = 16383), k = 7.
  const float* last = plan->crossTwiddles[0] + 917504 / 4 - 8;
  EXPECT_NEAR(last[3], std::cos(2 * M_PI * 7.0 * 16383 / 131072), 1.2e-7);
  EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);

  ASSERT_EQ(column1::ComplexFft::ComplexFftCreate(&plan, 20, FftScaleNone, 0), StatusOk);
  EXPECT_EQ(plan->workBytes, 524288);
  const int32_t tiles[4] = {0, 8192, 4096, 12288};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(plan->bitReverseTable[i], tiles[i]);
  EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);

  for (int32_t order : {24, 25}) {
    ASSERT_EQ(column1::ComplexFft::ComplexFftCreate(&plan, order, FftScaleNone, 0), StatusOk);
    if (order == 24) {
      EXPECT_EQ(plan->crossTwiddles[1], nullptr);
    } else {
      // twiddles (2^14 points, 131072 bytes), then depth 1 (order 17), then depth 0.
      EXPECT_EQ(plan->crossTwiddles[1], plan->twiddles + 131072 / 4);
      EXPECT_EQ(plan->crossTwiddles[0], plan->crossTwiddles[1] + 8 * 131072 / 4);
      EXPECT_EQ(plan->workBytes, 262144);
    }
    EXPECT_EQ(plan->crossTwiddles[2], nullptr);
    EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
  }
}

// The large-order plans of columns 2 and 3: order 17 is still a direct plan
// (bit-reversal index table, then the 2^17-point twiddle table at the next
// 32-byte boundary, no pass twiddles); order 18 still carries a
// BitReverseIndexTable (entry 1 = 2 rev_16(1)), order 19 the
// BlockedBitReverseTable (tile entries 64 rev_7(i)) and workBytes 262144;
// order 25 rows of 2^17 points from one direct table (its first stage radix
// 8 on span 4, so its first record holds w^j of span 32) and no depth 1;
// order 26 depth 1 behind the 2^14-point row table.
TEST(Column23Plans, LargeOrderPlanTables) {
  SKIP_UNLESS_COLUMN_RUNS(2);
  for (const auto create : {column2::ComplexFft::ComplexFftCreate, column3::ComplexFft::ComplexFftCreate}) {
    FftPlanRecord* plan = nullptr;
    ASSERT_EQ(create(&plan, 17, FftScaleNone, 0), StatusOk);
    EXPECT_EQ(plan->workBytes, 1048576);
    EXPECT_EQ(plan->bitReverseTable[1], 32768);
    EXPECT_EQ(Offset(plan, plan->twiddles), 131232);
    for (int32_t d = 0; d < FftMaxDepth; ++d) EXPECT_EQ(plan->crossTwiddles[d], nullptr);
    EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);

    ASSERT_EQ(create(&plan, 18, FftScaleNone, 0), StatusOk);
    EXPECT_EQ(plan->bitReverseTable[1], 65536);
    EXPECT_EQ(plan->bitReverseTable[2], 32768);
    EXPECT_EQ(plan->workBytes, 131072);
    EXPECT_NE(plan->crossTwiddles[0], nullptr);
    EXPECT_EQ(plan->crossTwiddles[1], nullptr);
    EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);

    ASSERT_EQ(create(&plan, 19, FftScaleNone, 0), StatusOk);
    EXPECT_EQ(plan->workBytes, 262144);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(plan->bitReverseTable[i], 64 * ReverseBits(i, 7)) << i;
    EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
  }
  FftPlanRecord* plan = nullptr;
  ASSERT_EQ(column2::ComplexFft::ComplexFftCreate(&plan, 25, FftScaleNone, 0), StatusOk);
  EXPECT_EQ(plan->workBytes, 1048576);
  EXPECT_EQ(plan->crossTwiddles[1], nullptr);
  EXPECT_EQ(plan->crossTwiddles[0], plan->twiddles + 1048576 / 4);
  for (int32_t j = 0; j < 4; ++j) EXPECT_NEAR(plan->twiddles[j], std::cos(2 * M_PI * j / 32), 1e-7);
  EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);

  ASSERT_EQ(column2::ComplexFft::ComplexFftCreate(&plan, 26, FftScaleNone, 0), StatusOk);
  EXPECT_EQ(plan->workBytes, 262144);
  EXPECT_EQ(plan->crossTwiddles[1], plan->twiddles + 131072 / 4);
  EXPECT_GT(plan->crossTwiddles[0], plan->crossTwiddles[1]);
  EXPECT_EQ(plan->crossTwiddles[2], nullptr);
  EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
}

}  // namespace
