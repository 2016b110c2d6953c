// Column 1's interleaved fused kernels and butterfly passes through their
// own interfaces, against the double-precision reference for every length
// they serve, both directions: out of place and in place (bit for bit the
// same), arrays at every float offset, the work buffer exactly 8n bytes
// with guards and left alone where the destination or the data serves as
// the work area; the passes in both result layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dsp/core/tests/fft_reference.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/fft_sse3/interleaved_fft.h"
#include "dsp/fft_sse3/tests/column_guard.h"
#include "dsp/fft_sse3/tests/interleaved_signal.h"

namespace {

using fft_reference::Spectrum;
using Kernels = InterleavedFft<column1::Column>;
using FusedFn = void (*)(const float*, float*, uint64_t, const float*, const int32_t*, float*);
using PassesFn = void (*)(float*, uint64_t, const float*, float*, int32_t);

constexpr uint32_t kUntouched = 0x5a;

bool WorkUntouched(GuardedBuffer& work) {
  for (int64_t i = 0; i < work.Size(); ++i) {
    if (work.Bytes()[i] != kUntouched) return false;
  }
  return true;
}

class InterleavedKernels : public testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(1); }
};

// n = 8 reads no table and n = 16 no bit-reversal table (both get null
// where they read nothing), and neither touches the work buffer. From n =
// 32 a separate 16-byte aligned destination (32-byte aligned or not) is the
// work area; an unaligned one, or the source itself, takes the work buffer.
TEST_P(InterleavedKernels, FusedMatchTheReference) {
  const int32_t order = GetParam();
  const int64_t n = int64_t{1} << order;
  Column1Tables plan(order, FftScaleNone);
  const float* twiddles = order == 3 ? nullptr : plan->twiddles;
  const int32_t* table = order <= 4 ? nullptr : plan->bitReverseTable;
  const Spectrum x = fft_reference::RandomSignal(n, uint32_t(order + 400));
  for (const auto& [fused, sign] : {std::pair<FusedFn, int32_t>{Kernels::FftFusedForward, -1},
                                    std::pair<FusedFn, int32_t>{Kernels::FftFusedInverse, +1}}) {
    const Spectrum want = fft_reference::Dft(x, sign);
    for (int32_t from : {0, 4, 8, 12}) {
      for (int32_t to : {0, 16, 8}) {
        const std::string where = "order " + std::to_string(order) + " sign " + std::to_string(sign) +
                                  " offsets " + std::to_string(from) + "/" + std::to_string(to);
        InterleavedSignal in(n, from), out(n, to);
        in.Set(x);
        GuardedBuffer work(8 * n, 16);
        work.Fill(kUntouched);
        fused(in.Floats(), out.Floats(), uint64_t(n), twiddles, table, order <= 4 ? nullptr : work.Floats());
        EXPECT_LT(fft_reference::RelativeL2(out.Get(), want), fft_reference::ErrorBound(order)) << where;
        EXPECT_EQ(WorkUntouched(work), order <= 4 || to % 16 == 0) << where;
        InterleavedSignal source(n, from);
        source.Set(x);
        EXPECT_TRUE(in.SameBits(source)) << where << ": source changed";

        fused(in.Floats(), in.Floats(), uint64_t(n), twiddles, table, order <= 4 ? nullptr : work.Floats());
        EXPECT_TRUE(in.SameBits(out)) << where << ": in place differs";
        EXPECT_TRUE(in.values.GuardsIntact() && out.values.GuardsIntact() && work.GuardsIntact()) << where;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, InterleavedKernels, testing::Range(3, 17));

// An impulse at value 1 gives exp(-+2 pi i k / n) in every bin k.
TEST_P(InterleavedKernels, FusedImpulseAtOneIsARootOfUnityRamp) {
  const int32_t order = GetParam();
  const int64_t n = int64_t{1} << order;
  Column1Tables plan(order, FftScaleNone);
  std::vector<float> work(size_t(2 * n) + 4);
  float* aligned = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(work.data()) + 15) & ~uintptr_t{15});
  for (const auto& [fused, sign] : {std::pair<FusedFn, int32_t>{Kernels::FftFusedForward, -1},
                                    std::pair<FusedFn, int32_t>{Kernels::FftFusedInverse, +1}}) {
    InterleavedSignal data(n, 4);
    std::memset(data.values.Bytes(), 0, size_t(8 * n));
    data.Floats()[2] = 1.0f;
    fused(data.Floats(), data.Floats(), uint64_t(n), plan->twiddles, plan->bitReverseTable, aligned);
    for (int64_t k = 0; k < n; ++k) {
      const double t = sign * 2.0 * M_PI * double(k) / double(n);
      ASSERT_NEAR(data.Floats()[2 * k], std::cos(t), 1e-6) << order << " bin " << k;
      ASSERT_NEAR(data.Floats()[2 * k + 1], std::sin(t), 1e-6) << order << " bin " << k;
    }
  }
}

class InterleavedPasses : public testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(1); }
};

// Bit-reversed input, in place: layout 1 gives interleaved values, layout 0
// SoaBlocks of the same values bit for bit. A 16-byte aligned array (32-byte
// aligned or not) is its own work area and leaves the work buffer alone;
// arrays 4, 8 or 12 bytes off go through it with the same result.
TEST_P(InterleavedPasses, MatchTheReferenceInBothLayouts) {
  const int32_t order = GetParam();
  const int64_t n = int64_t{1} << order;
  Column1Tables plan(order, FftScaleNone);
  const Spectrum x = fft_reference::RandomSignal(n, uint32_t(order + 700));
  const Spectrum reversed = BitReversed(x, order);
  for (const auto& [passes, sign] : {std::pair<PassesFn, int32_t>{Kernels::FftPassesForward, -1},
                                     std::pair<PassesFn, int32_t>{Kernels::FftPassesInverse, +1}}) {
    const Spectrum want = fft_reference::Dft(x, sign);
    InterleavedSignal first(n, 0);
    for (int32_t offset : {0, 4, 8, 12, 16}) {
      const std::string where = "order " + std::to_string(order) + " sign " + std::to_string(sign) +
                                " offset " + std::to_string(offset);
      InterleavedSignal values(n, offset), blocks(n, offset);
      values.Set(reversed);
      blocks.Set(reversed);
      GuardedBuffer work(8 * n, 16);
      work.Fill(kUntouched);
      passes(values.Floats(), uint64_t(n), plan->twiddles, work.Floats(), 1);
      EXPECT_EQ(WorkUntouched(work), offset % 16 == 0) << where;
      passes(blocks.Floats(), uint64_t(n), plan->twiddles, work.Floats(), 0);
      EXPECT_LT(fft_reference::RelativeL2(values.Get(), want), fft_reference::ErrorBound(order)) << where;
      const Spectrum got = values.Get(), inBlocks = blocks.GetBlocks();
      for (int64_t k = 0; k < n; ++k) {
        ASSERT_EQ(got[size_t(k)], inBlocks[size_t(k)]) << where << " value " << k;
      }
      if (offset == 0) {
        std::memcpy(first.values.Bytes(), values.values.Bytes(), size_t(8 * n));
      } else {
        EXPECT_TRUE(values.SameBits(first)) << where << ": differs from the aligned result";
      }
      EXPECT_TRUE(values.values.GuardsIntact() && blocks.values.GuardsIntact() && work.GuardsIntact()) << where;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, InterleavedPasses, testing::Range(6, 17));

// Input not in bit-reversed order is transformed as if it were, and
// consecutive blocks of one array with the same table are transformed each
// on its own.
TEST_F(InterleavedPasses, BlocksOfOneArrayAreIndependent) {
  const int32_t order = 8;
  const int64_t n = int64_t{1} << order;
  Column1Tables plan(order, FftScaleNone);
  InterleavedSignal data(3 * n, 0), alone(n, 0);
  std::vector<Spectrum> parts;
  for (int32_t b = 0; b < 3; ++b) {
    parts.push_back(fft_reference::RandomSignal(n, uint32_t(b + 10)));
    for (int64_t k = 0; k < n; ++k) {
      data.Floats()[2 * (b * n + k)] = float(parts.back()[size_t(k)].real());
      data.Floats()[2 * (b * n + k) + 1] = float(parts.back()[size_t(k)].imag());
    }
  }
  for (int32_t b = 0; b < 3; ++b) Kernels::FftPassesForward(data.Floats() + 2 * b * n, uint64_t(n), plan->twiddles, nullptr, 1);
  for (int32_t b = 0; b < 3; ++b) {
    alone.Set(parts[size_t(b)]);
    Kernels::FftPassesForward(alone.Floats(), uint64_t(n), plan->twiddles, nullptr, 1);
    EXPECT_EQ(std::memcmp(alone.values.Bytes(), data.values.Bytes() + 8 * b * n, size_t(8 * n)), 0) << b;
    EXPECT_LT(fft_reference::RelativeL2(alone.Get(), fft_reference::Dft(BitReversed(parts[size_t(b)], order), -1)),
              fft_reference::ErrorBound(order));
  }
}

}  // namespace
