// The interleaved kernels of columns 2 and 3 through their own interface:
// the fused kernels for every n from 8 to 131072 and the passes kernels from
// 64 to 131072 against the reference in both directions; every arrangement
// (unaligned source or destination, in place) giving the same bits; the
// work buffer untouched when the destination serves; both layouts of the
// passes; the split kernels' bits; column 3 equal to column 2.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dsp/core/fft_complex_column.h"
#include "dsp/core/tests/fft_reference.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/dsp.h"
#include "dsp/fft_sse3/split_fft_fused.h"
#include "dsp/fft_sse3/tests/column_guard.h"
#include "dsp/fft_sse3/interleaved_fft.h"
#include "dsp/fft_ssse3/tests/quarter_block_kit.h"

namespace {

using fft_reference::Spectrum;
using Column2 = InterleavedFft<column2::Column>;
using Column3 = InterleavedFft<column3::Column>;
using FusedFn = void (*)(const float*, float*, uint64_t, const float*, const int32_t*, float*);
using PassesFn = void (*)(float*, uint64_t, const float*, float*, int32_t);

// Compares bit patterns, not float values, so 0 and -0 count as different. Buffers with different
// offsets can be compared, since only their contents are read.
bool SameBytes(GuardedBuffer& a, GuardedBuffer& b, int64_t bytes) {
  return std::memcmp(a.Bytes(), b.Bytes(), size_t(bytes)) == 0;
}

// A column-2 plan's tables (none for n = 8) and an aligned work buffer.
class Tables {
 public:
  // The work buffer is 8 bytes for each of the n complex values plus 32 spare bytes, 96 bytes for
  // order 3. Below order 4 no plan is created and plan_ stays null.
  explicit Tables(int32_t order) : work_(size_t(8 << order) + 32, 0) {
    if (order >= 4) {
      EXPECT_EQ(column2::ComplexFft::ComplexFftCreate(&plan_, order, FftScaleNone, 0), StatusOk);
    }
  }
  ~Tables() { ComplexFftDestroy(plan_); }
  // The destructor destroys the plan, so a copy would destroy the same record twice.
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;
  // Null for n = 8, whose kernel is called with no twiddles, table or work buffer.
  const float* Twiddles() const { return plan_ != nullptr ? plan_->twiddles : nullptr; }
  const int32_t* Reverse() const { return plan_ != nullptr ? plan_->bitReverseTable : nullptr; }
  GuardedBuffer& Work() { return work_; }

 private:
  FftPlanRecord* plan_ = nullptr;
  GuardedBuffer work_;
};

class FusedKernels : public testing::TestWithParam<int32_t> {
 protected:
  // The check sits in SetUp so that a skip keeps the test body, and with it the column's
  // instructions, from running.
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(2); }
};

// The aligned out-of-place result, want, is the only one measured against the reference transform,
// within an error bound. The other arrangements, column 3 and the split kernel must then match
// want bit for bit, which is stricter than a tolerance of their own.
TEST_P(FusedKernels, ReferenceRoundTripAndEveryArrangement) {
  const int32_t m = GetParam();
  const int64_t n = int64_t{1} << m;
  Tables tables(m);
  float* work = n == 8 ? nullptr : tables.Work().Floats();
  const Spectrum x = fft_reference::RandomSignal(n, uint32_t(m + 300));
  for (int32_t sign : {-1, +1}) {
    const FusedFn kernel = sign < 0 ? Column2::FftFusedForward : Column2::FftFusedInverse;
    InterleavedSignal source(n, 0), want(n, 0);
    source.Set(x);
    // Both buffers get the same pattern, so a later byte comparison shows whether the kernel wrote
    // to work.
    tables.Work().FillPattern(5);
    GuardedBuffer workBefore(8 * n + 32, 0);
    workBefore.FillPattern(5);
    kernel(source.Floats(), want.Floats(), uint64_t(n), tables.Twiddles(), tables.Reverse(), work);
    EXPECT_LT(fft_reference::RelativeL2(want.Get(), fft_reference::Dft(x, sign)), fft_reference::ErrorBound(m));
    EXPECT_TRUE(SameBytes(tables.Work(), workBefore, 8 * n + 32)) << "work touched";
    // A fresh copy of the input shows that the out-of-place call left its source alone.
    InterleavedSignal unchanged(n, 0);
    unchanged.Set(x);
    EXPECT_TRUE(SameBytes(source.values, unchanged.values, 8 * n));

    struct Case {
      int32_t sourceOffset, destinationOffset;
    };
    // Offsets are in bytes from a 16-byte boundary: source alone unaligned, destination alone,
    // then both at 8 and both at 12.
    for (const Case c : {Case{4, 0}, Case{0, 4}, Case{8, 8}, Case{12, 12}}) {
      InterleavedSignal in(n, c.sourceOffset), out(n, c.destinationOffset);
      in.Set(x);
      kernel(in.Floats(), out.Floats(), uint64_t(n), tables.Twiddles(), tables.Reverse(), work);
      EXPECT_TRUE(SameBytes(out.values, want.values, 8 * n)) << c.sourceOffset << " " << c.destinationOffset;
      EXPECT_TRUE(out.values.GuardsIntact());
    }
    // In place, from n = 16 on (no register-only 16-point code here), the
    // work buffer carries the stages.
    for (int32_t offset : {0, 4, 8}) {
      InterleavedSignal data(n, offset);
      data.Set(x);
      // The pattern is written again because earlier calls, such as those with an unaligned
      // destination, may have used the work buffer.
      tables.Work().FillPattern(5);
      kernel(data.Floats(), data.Floats(), uint64_t(n), tables.Twiddles(), tables.Reverse(), work);
      EXPECT_TRUE(SameBytes(data.values, want.values, 8 * n)) << "in place at " << offset;
      // This checks both ways: for n = 8 the work buffer must be unchanged, and for larger n it
      // must have changed.
      EXPECT_EQ(SameBytes(tables.Work(), workBefore, 8 * n + 32), n == 8) << "work in place at " << offset;
      EXPECT_TRUE(data.values.GuardsIntact());
    }
    // Column 3 runs here on the tables of column 2's plan, so a difference in bits can come only
    // from its kernels.
    InterleavedSignal third(n, 0);
    (sign < 0 ? Column3::FftFusedForward : Column3::FftFusedInverse)(
        source.Floats(), third.Floats(), uint64_t(n), tables.Twiddles(), tables.Reverse(), work);
    EXPECT_TRUE(SameBytes(third.values, want.values, 8 * n)) << "column 3";
    if (sign < 0) {
      InterleavedSignal back(n, 0);
      // The inverse does not scale, so forward then inverse gives n x. The error bound is doubled
      // because two transforms add their rounding.
      Column2::FftFusedInverse(want.Floats(), back.Floats(), uint64_t(n), tables.Twiddles(), tables.Reverse(), work);
      Spectrum scaled = x;
      for (auto& v : scaled) v *= double(n);
      EXPECT_LT(fft_reference::RelativeL2(back.Get(), scaled), 2 * fft_reference::ErrorBound(m));
    }
    // n = 8 is left out, as it has no plan to supply the split kernel's tables.
    if (m >= 4) {
      // The split kernel runs the same stages on the same values.
      GuardedBuffer re(4 * n, 0), im(4 * n, 0);
      for (int64_t i = 0; i < n; ++i) re.Floats()[i] = float(x[size_t(i)].real()), im.Floats()[i] = float(x[size_t(i)].imag());
      (sign < 0 ? SplitFusedFft<column2::Column>::SplitFftFusedForward : SplitFusedFft<column2::Column>::SplitFftFusedInverse)(
          re.Floats(), im.Floats(), re.Floats(), im.Floats(), int32_t(n), tables.Twiddles(), tables.Reverse(), work);
      bool same = true;
      for (int64_t i = 0; i < n; ++i) {
        // Value i is float i of re and of im, but floats 2i and 2i + 1 of the interleaved result.
        same = same && std::memcmp(re.Floats() + i, want.Floats() + 2 * i, 4) == 0 &&
               std::memcmp(im.Floats() + i, want.Floats() + 2 * i + 1, 4) == 0;
      }
      EXPECT_TRUE(same) << "split kernel";
    }
    EXPECT_TRUE(tables.Work().GuardsIntact());
  }
}

// Range leaves out its end, so the orders are 3 to 17.
INSTANTIATE_TEST_SUITE_P(Orders, FusedKernels, testing::Range(3, 18));

class PassesKernels : public testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(2); }
};

// On bit-reversed data: the transform in both layouts (lane l of block b of
// layout 0 is value 4b + l of layout 1), the same bits at 4, 8 and 12 bytes
// off a 16-byte boundary, the work buffer untouched when aligned; the
// inverse of the bit-reversed forward result is n x.
TEST_P(PassesKernels, BothLayoutsEveryAlignmentAndRoundTrip) {
  const int32_t m = GetParam();
  const int64_t n = int64_t{1} << m;
  Tables tables(m);
  const Spectrum x = fft_reference::RandomSignal(n, uint32_t(m + 400));
  // The passes kernels take bit-reversed input and leave their result in natural order. For m = 6,
  // position 1 receives value 32. Reversing twice restores the order, so the same helper serves
  // for both directions.
  auto reversed = [&](const Spectrum& v) {
    Spectrum r(v.size());
    for (int64_t p = 0; p < n; ++p) r[size_t(p)] = v[size_t(ReverseBits(p, m))];
    return r;
  };
  for (int32_t sign : {-1, +1}) {
    const PassesFn kernel = sign < 0 ? Column2::FftPassesForward : Column2::FftPassesInverse;
    InterleavedSignal want(n, 0);
    want.Set(reversed(x));
    tables.Work().FillPattern(6);
    GuardedBuffer workBefore(8 * n + 32, 0);
    workBefore.FillPattern(6);
    // The kernel works in place, so want goes in as the reversed signal and comes out as the
    // transform. The last argument picks the output layout: 1 for interleaved pairs, 0 for blocks
    // of four real parts and then four imaginary parts.
    kernel(want.Floats(), uint64_t(n), tables.Twiddles(), tables.Work().Floats(), 1);
    EXPECT_LT(fft_reference::RelativeL2(want.Get(), fft_reference::Dft(x, sign)), fft_reference::ErrorBound(m));
    EXPECT_TRUE(SameBytes(tables.Work(), workBefore, 8 * n + 32)) << "work touched";

    for (int32_t offset : {0, 4, 8, 12}) {
      // Each layout needs its own copy of the input, since a call overwrites its data.
      InterleavedSignal values(n, offset), blocks(n, offset);
      values.Set(reversed(x));
      blocks.Set(reversed(x));
      kernel(values.Floats(), uint64_t(n), tables.Twiddles(), tables.Work().Floats(), 1);
      kernel(blocks.Floats(), uint64_t(n), tables.Twiddles(), tables.Work().Floats(), 0);
      EXPECT_TRUE(SameBytes(values.values, want.values, 8 * n)) << offset;
      bool same = true;
      for (int64_t k = 0; k < n; ++k) {
        // For k = 6 the block starts at float 8 and the lane is 2, so the real part is at float 10
        // and the imaginary part at float 14. They must equal floats 12 and 13 of want.
        const float* block = blocks.Floats() + 8 * (k / 4);
        same = same && std::memcmp(block + k % 4, want.Floats() + 2 * k, 4) == 0 &&
               std::memcmp(block + 4 + k % 4, want.Floats() + 2 * k + 1, 4) == 0;
      }
      EXPECT_TRUE(same) << "layout 0 at " << offset;
      EXPECT_TRUE(values.values.GuardsIntact() && blocks.values.GuardsIntact() && tables.Work().GuardsIntact());
    }
    InterleavedSignal third(n, 0);
    third.Set(reversed(x));
    (sign < 0 ? Column3::FftPassesForward : Column3::FftPassesInverse)(third.Floats(), uint64_t(n), tables.Twiddles(),
                                                                       tables.Work().Floats(), 1);
    EXPECT_TRUE(SameBytes(third.values, want.values, 8 * n)) << "column 3";
    if (sign < 0) {
      InterleavedSignal back(n, 4);
      // The forward result is in natural order and must be reversed again before the inverse can
      // take it. The 4-byte offset sends this round trip through unaligned data as well.
      back.Set(reversed(want.Get()));
      Column2::FftPassesInverse(back.Floats(), uint64_t(n), tables.Twiddles(), tables.Work().Floats(), 1);
      Spectrum scaled = x;
      for (auto& v : scaled) v *= double(n);
      EXPECT_LT(fft_reference::RelativeL2(back.Get(), scaled), 2 * fft_reference::ErrorBound(m));
    }
  }
}

// Orders 6 to 17; each is at least 4, so Tables creates a plan for every case.
INSTANTIATE_TEST_SUITE_P(Orders, PassesKernels, testing::Range(6, 18));

}  // namespace
