// The real FFT traits of columns 1 to 3 over a column's services S, which
// give
//   Column       the column tag
//   kColumn      the dispatch column
//   kFusedLimit  the largest complex order the fused transform runs
//                (bit reversal inside its first pass); the next order runs
//                block bit reversal and passes, larger ones the large-order
//                driver
// with the column's ZeroBytesChecked, ScaleFloatsInPlace, RealSplitForward,
// RealMergeInverse and NyquistSecondKernels. The FFT kernel services are the
// column's own builds (SimdFftKernelServices). Instantiated by each column's
// file, built with its instruction set, as the column's RealFftColumnTraits.
#pragma once

#include <cstdint>

#include "dsp/core/fft_plan_record.h"
#include "dsp/dsp.h"
#include "dsp/fft_sse3/bit_reverse_kernels.h"
#include "dsp/fft_sse3/fft_table_builders.h"
#include "dsp/fft_sse3/interleaved_fft.h"
#include "dsp/fft_sse3/interleaved_large_fft.h"
#include "dsp/fft_sse3/large_fft_tables.h"
#include "dsp/fft_sse3/real_fft_twiddles.h"
#include "dsp/fft_sse3/split_fft_plan.h"

namespace {

// The FFT kernel services of a column: its own build of each, or, where
// columns 2 and 3 share one (the table builders and the merge twiddles),
// the build of the column that serves both.
template <typename Column>
struct SimdFftKernelServices {
  using Shared = typename FftColumnTraits<Column>::TableColumn;

  static constexpr auto BuildSineTable = SplitFftPlans<Column>::BuildSineTable;
  static constexpr auto BuildBitReverseIndex = FftTableBuilders<Shared>::BuildBitReverseIndex;
  static constexpr auto BuildSimdTwiddles = FftTableBuilders<Shared>::BuildSimdTwiddles;
  static constexpr auto BuildRealSplitTwiddles = RealFftTwiddles<Column>::BuildRealSplitTwiddles;
  static constexpr auto BuildQuarterTwiddles = RealFftTwiddles<Shared>::BuildQuarterTwiddles;
  static constexpr auto BitReverseBlocksInPlaceCF32 =
      BitReverseKernels<Column>::BitReverseBlocksInPlaceCF32;
  static constexpr auto BitReverseBlocksCopyCF32 = BitReverseKernels<Column>::BitReverseBlocksCopyCF32;
  static constexpr auto FftFusedForward = InterleavedFft<Column>::FftFusedForward;
  static constexpr auto FftFusedInverse = InterleavedFft<Column>::FftFusedInverse;
  static constexpr auto FftPassesForward = InterleavedFft<Column>::FftPassesForward;
  static constexpr auto FftPassesInverse = InterleavedFft<Column>::FftPassesInverse;
  static constexpr auto LargeFftForward = InterleavedLargeFft<Column>::LargeFftForward;
  static constexpr auto LargeFftInverse = InterleavedLargeFft<Column>::LargeFftInverse;

  // The large-order counts in 64 bits; the plan sizing refuses what leaves
  // the int32 range.
  static void LargeTableSize(int32_t h, int64_t* plan, int64_t* scratch, int64_t* work) {
    SplitFftPlans<Column>::LargeFftTableSize(h, plan, scratch, work);
  }

  // The column's large-order tables need no scratch of their own.
  static uint8_t* BuildLargeFftTables(FftPlanRecord* plan, int32_t h, const float* sine,
                                      int32_t sineOrder, uint8_t* destination, uint8_t*) {
    return LargeFftTables<Column>::BuildLargeFftTables(plan, h, sine, sineOrder, destination);
  }
};

template <typename S>
struct SimdRealFftColumn : S, SimdFftKernelServices<typename S::Column> {
  using Kernels = SimdFftKernelServices<typename S::Column>;

  // Complex parts up to this order run on the direct tables.
  static constexpr int32_t kDirectLimit = S::kFusedLimit + 1;

  // (8M + 31) rounded down to a multiple of 32.
  static int64_t DirectWorkBytes(int64_t m) { return (8 * m + 31) & ~int64_t{31}; }

  static uint8_t* BuildDirectTables(FftPlanRecord* plan, int32_t h, const float* sine,
                                    int32_t sineOrder) {
    plan->twiddles =
        reinterpret_cast<float*>(Kernels::BuildBitReverseIndex(h, plan->bitReverseTable));
    plan->workBytes = static_cast<int32_t>(DirectWorkBytes(int64_t{1} << h));
    return reinterpret_cast<uint8_t*>(Kernels::BuildSimdTwiddles(h, sine, sineOrder, plan->twiddles));
  }

  static void ForwardComplex(const FftPlanRecord* plan, const float* src, float* dst, int32_t h,
                             float* work) {
    if (h > kDirectLimit) {
      Kernels::LargeFftForward(plan, src, dst, h, work);
      return;
    }
    const int32_t m = int32_t{1} << h;
    if (h <= S::kFusedLimit) {
      Kernels::FftFusedForward(src, dst, uint64_t(m), plan->twiddles, plan->bitReverseTable, work);
    } else {
      if (src == dst) {
        Kernels::BitReverseBlocksInPlaceCF32(dst, m, plan->bitReverseTable);
      } else {
        Kernels::BitReverseBlocksCopyCF32(src, dst, m, plan->bitReverseTable);
      }
      Kernels::FftPassesForward(dst, uint64_t(m), plan->twiddles, work, 1);
    }
    if (plan->scaleForward != 0) S::ScaleFloatsInPlace(plan->scaleFactor, dst, 2 * m);
  }

  static void InverseComplex(const FftPlanRecord* plan, float* data, int32_t h, float* work) {
    if (h > kDirectLimit) {
      Kernels::LargeFftInverse(plan, data, data, h, work);
      return;
    }
    const int32_t m = int32_t{1} << h;
    if (h <= S::kFusedLimit) {
      Kernels::FftFusedInverse(data, data, uint64_t(m), plan->twiddles, plan->bitReverseTable, work);
    } else {
      Kernels::BitReverseBlocksInPlaceCF32(data, m, plan->bitReverseTable);
      Kernels::FftPassesInverse(data, uint64_t(m), plan->twiddles, work, 1);
    }
    if (plan->scaleInverse != 0) S::ScaleFloatsInPlace(plan->scaleFactor, data, 2 * m);
  }
};

}  // namespace
