// The interleaved large-order pieces of columns 2 and 3: the complex
// bit-reversal kernels and tiled reversals against a plain permutation (bit
// for bit, NaN payloads and negative zeros included), the strip copies, and
// the drivers at orders 18 to 22 against the reference: out of place and in
// place alike, unaligned data, scaling, the inverse bringing back N x, and
// column 3 equal to column 2.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dsp/core/fft_complex_column.h"
#include "dsp/core/fft_tables.h"
#include "dsp/core/tests/fft_reference.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/dsp.h"
#include "dsp/fft_sse3/bit_reverse_kernels.h"
#include "dsp/fft_sse3/fft_table_builders.h"
#include "dsp/fft_sse3/interleaved_large_fft.h"
#include "dsp/fft_sse3/soa_pass_kernels.h"
#include "dsp/fft_sse3/tests/column_guard.h"
#include "dsp/fft_ssse3/tests/quarter_block_kit.h"

namespace {

using fft_reference::Spectrum;
using Reverse = BitReverseKernels<column2::Column>;
using Tables = ColumnTableBuilders<column2::Column>;

// Distinct 8-byte patterns (quiet NaNs with payloads and negative zeros in
// either half among them).
std::vector<uint64_t> Patterns(int64_t n) {
  std::vector<uint64_t> v(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    const uint32_t low = i % 7 == 3 ? 0x7fc00000u | uint32_t(i) : uint32_t(i) * 2654435761u;
    const uint32_t high = i % 11 == 5 ? 0x80000000u : uint32_t(i) ^ 0x5bd1e995u;
    v[size_t(i)] = uint64_t{high} << 32 | low;
  }
  return v;
}

bool IsReversed(const float* got, const std::vector<uint64_t>& source, int32_t order) {
  for (int64_t y = 0; y < int64_t(source.size()); ++y) {
    uint64_t bits;
    std::memcpy(&bits, got + 2 * y, 8);
    if (bits != source[size_t(ReverseBits(y, order))]) return false;
  }
  return true;
}

class Column2Pieces : public testing::Test {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(2); }
};

// The block kernels in place and copying (source order up to 65536
// elements, destination order above), the tiled reversals from 4096
// elements, at 0, 4 and 8 bytes off a 16-byte boundary.
TEST_F(Column2Pieces, PermutationsMatchThePlainReversal) {
  for (int32_t order : {3, 4, 5, 8, 12, 13, 14, 16, 17}) {
    const int64_t n = int64_t{1} << order;
    std::vector<int32_t> index(size_t(n / 4) + 8), blocked(size_t(n >> 12) + 1025 + 8);
    Tables::BuildBitReverseIndex(order, index.data());
    if (order >= 12) Tables::BuildBlockedBitReverseTable(order, 6, blocked.data());
    const std::vector<uint64_t> source = Patterns(n);
    for (int32_t offset : {0, 4, 8}) {
      GuardedBuffer in(8 * n, offset), out(8 * n, 8 - offset), work(65536, 0);
      auto load = [&](GuardedBuffer& b) { std::memcpy(b.Bytes(), source.data(), size_t(8 * n)); };
      load(in);
      Reverse::BitReverseBlocksCopyCF32(in.Floats(), out.Floats(), n, index.data());
      EXPECT_TRUE(IsReversed(out.Floats(), source, order)) << "copy " << order << " " << offset;
      EXPECT_TRUE(std::memcmp(in.Bytes(), source.data(), size_t(8 * n)) == 0);
      Reverse::BitReverseBlocksInPlaceCF32(in.Floats(), n, index.data());
      EXPECT_TRUE(IsReversed(in.Floats(), source, order)) << "in place " << order << " " << offset;
      if (order >= 12) {
        load(in);
        Reverse::BlockedBitReverseCopy(in.Floats(), out.Floats(), int32_t(n), blocked.data(), work.Floats());
        EXPECT_TRUE(IsReversed(out.Floats(), source, order)) << "tiles copy " << order;
        Reverse::BlockedBitReverse(in.Floats(), int32_t(n), blocked.data(), work.Floats());
        EXPECT_TRUE(IsReversed(in.Floats(), source, order)) << "tiles " << order;
      }
      EXPECT_TRUE(in.GuardsIntact() && out.GuardsIntact() && work.GuardsIntact());
    }
  }
  std::vector<float> small(2 * 2048, 1.5f), work(16384);
  std::vector<int32_t> table(16, 0);
  Reverse::BlockedBitReverse(small.data(), 2048, table.data(), work.data());
  for (float v : small) EXPECT_EQ(v, 1.5f);
}

// The tile kernel on every order it may get, at every float alignment (the
// wide, 8-byte and 4-byte paths); N < 4 changes nothing, twice is the
// identity.
TEST_F(Column2Pieces, TileKernel) {
  for (int32_t order = 0; order <= 12; ++order) {
    const int64_t n = int64_t{1} << order;
    std::vector<int32_t> pairs(size_t(n / 4) + 8);
    column0::BuildBitReversePairs(order, pairs.data());
    const std::vector<uint64_t> source = Patterns(n);
    for (int32_t offset : {0, 4, 8, 12}) {
      GuardedBuffer data(8 * n, offset);
      std::memcpy(data.Bytes(), source.data(), size_t(8 * n));
      Reverse::BitReverseTileCF32(data.Floats(), n, pairs.data());
      if (order < 2) {
        EXPECT_TRUE(std::memcmp(data.Bytes(), source.data(), size_t(8 * n)) == 0);
      } else {
        EXPECT_TRUE(IsReversed(data.Floats(), source, order)) << order << " " << offset;
      }
      Reverse::BitReverseTileCF32(data.Floats(), n, pairs.data());
      EXPECT_TRUE(std::memcmp(data.Bytes(), source.data(), size_t(8 * n)) == 0) << order;
      EXPECT_TRUE(data.GuardsIntact());
    }
  }
}

// Gather then scatter without interleaving restores the strip byte for
// byte and touches nothing else; with interleaving each SoaBlock becomes
// four pairs.
TEST_F(Column2Pieces, StripCopies) {
  using Strips = SoaPassKernels<column2::Column>;
  const int64_t stride = 64, rows = 4, width = 16, c = 8;
  for (int32_t offset : {0, 8, 4}) {
    GuardedBuffer data(8 * stride * rows, offset), original(8 * stride * rows, 0), work(8 * rows * width, 0);
    data.FillPattern(3);
    std::memcpy(original.Bytes(), data.Bytes(), size_t(8 * stride * rows));
    Strips::GatherRows(data.Floats() + 2 * c, work.Floats(), stride, rows, width);
    for (int64_t r = 0; r < rows; ++r) {
      EXPECT_EQ(std::memcmp(work.Floats() + 2 * r * width, data.Floats() + 2 * (r * stride + c), size_t(8 * width)), 0);
    }
    std::memset(data.Bytes(), 0, size_t(8 * stride * rows));
    Strips::ScatterRows(data.Floats() + 2 * c, work.Floats(), stride, rows, width, 0);
    for (int64_t p = 0; p < stride * rows; ++p) {
      const bool inStrip = p % stride >= c && p % stride < c + width;
      const float* want = inStrip ? original.Floats() + 2 * p : nullptr;
      if (inStrip) {
        ASSERT_EQ(std::memcmp(data.Floats() + 2 * p, want, 8), 0) << p;
      } else {
        ASSERT_EQ(data.Floats()[2 * p], 0.0f) << p;
      }
    }
    Strips::ScatterRows(data.Floats() + 2 * c, work.Floats(), stride, rows, width, 1);
    for (int64_t r = 0; r < rows; ++r) {
      for (int64_t k = 0; k < width; ++k) {
        const float* block = work.Floats() + 2 * (r * width) + 8 * (k / 4);
        const float* got = data.Floats() + 2 * (r * stride + c + k);
        ASSERT_EQ(std::memcmp(got, block + k % 4, 4), 0);
        ASSERT_EQ(std::memcmp(got + 1, block + 4 + k % 4, 4), 0);
      }
    }
    EXPECT_TRUE(data.GuardsIntact() && work.GuardsIntact());
  }
}

using CreateFn = int32_t (*)(FftPlanRecord**, int32_t, int32_t, int32_t);

class Plan {
 public:
  Plan(CreateFn create, int32_t order, int32_t option) {
    EXPECT_EQ(create(&plan_, order, option, 0), StatusOk);
    work_.resize(size_t(plan_->workBytes) / 4 + 8);
  }
  ~Plan() { ComplexFftDestroy(plan_); }
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;
  const FftPlanRecord* get() const { return plan_; }
  float* Work() { return reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(work_.data()) + 31) & ~uintptr_t{31}); }

 private:
  FftPlanRecord* plan_ = nullptr;
  std::vector<float> work_;
};

class Drivers : public testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(2); }
};

// Forward out of place (destination 8 bytes off a 16-byte boundary) and in
// place give the same bits and the reference; the scaled plan 1/N of it;
// the inverse in place of the unscaled result N x; column 3 column 2's bits.
TEST_P(Drivers, ForwardInverseInPlaceAndScaled) {
  using Column2 = InterleavedLargeFft<column2::Column>;
  const int32_t order = GetParam();
  const int64_t n = int64_t{1} << order;
  const Spectrum x = fft_reference::RandomSignal(n, uint32_t(order + 500));
  const Spectrum want = fft_reference::Dft(x, -1);
  const double bound = fft_reference::ErrorBound(order);
  Plan none(column2::ComplexFft::ComplexFftCreate, order, FftScaleNone);
  InterleavedSignal source(n, 0), out(n, 8), data(n, 4);
  source.Set(x);
  data.Set(x);
  Column2::LargeFftForward(none.get(), source.Floats(), out.Floats(), order, none.Work());
  EXPECT_LT(fft_reference::RelativeL2(out.Get(), want), bound);
  InterleavedSignal unchanged(n, 0);
  unchanged.Set(x);
  EXPECT_EQ(std::memcmp(source.values.Bytes(), unchanged.values.Bytes(), size_t(8 * n)), 0);
  Column2::LargeFftForward(none.get(), data.Floats(), data.Floats(), order, none.Work());
  EXPECT_EQ(std::memcmp(data.values.Bytes(), out.values.Bytes(), size_t(8 * n)), 0) << "in place";

  Plan third(column3::ComplexFft::ComplexFftCreate, order, FftScaleNone);
  InterleavedSignal three(n, 0);
  InterleavedLargeFft<column3::Column>::LargeFftForward(third.get(), source.Floats(), three.Floats(), order, third.Work());
  EXPECT_EQ(std::memcmp(three.values.Bytes(), out.values.Bytes(), size_t(8 * n)), 0) << "column 3";

  Plan forward(column2::ComplexFft::ComplexFftCreate, order, FftScaleForward);
  InterleavedSignal scaled(n, 0);
  Column2::LargeFftForward(forward.get(), source.Floats(), scaled.Floats(), order, forward.Work());
  Spectrum wantScaled = want;
  for (auto& v : wantScaled) v /= double(n);
  EXPECT_LT(fft_reference::RelativeL2(scaled.Get(), wantScaled), bound);

  Column2::LargeFftInverse(none.get(), data.Floats(), data.Floats(), order, none.Work());
  Spectrum back = x;
  for (auto& v : back) v *= double(n);
  EXPECT_LT(fft_reference::RelativeL2(data.Get(), back), 2 * bound);
  Plan inverse(column2::ComplexFft::ComplexFftCreate, order, FftScaleInverse);
  InterleavedSignal fromOut(n, 0);
  Column2::LargeFftInverse(inverse.get(), out.Floats(), fromOut.Floats(), order, inverse.Work());
  EXPECT_LT(fft_reference::RelativeL2(fromOut.Get(), x), 2 * bound);
  EXPECT_TRUE(source.values.GuardsIntact() && out.values.GuardsIntact() && data.values.GuardsIntact());
}

// 18: the block kernel; 19 and 20: the tile loop out of place; 21: copy and
// tiles, strips of 256 columns; 22: three passes per strip.
INSTANTIATE_TEST_SUITE_P(Orders, Drivers, testing::Range(18, 23));

}  // namespace
