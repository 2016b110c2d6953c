// The real FFT traits of columns 1 to 3 over a column's services S: the
// column's FFT kernel services under their own names, and
//   kColumn      the dispatch column
//   kFusedLimit  the largest complex order the fused transform runs
//                (bit reversal inside its first pass); the next order runs
//                block bit reversal and passes, larger ones the large-order
//                driver
// with the column's ZeroBytesChecked, ScaleFloatsInPlace, RealSplitForward,
// RealMergeInverse and NyquistSecondKernels. Instantiated by each column's
// file, built with its instruction set, as the column's
// RealFftColumnTraits.
#pragma once

#include <cstdint>

#include "dsp/core/fft_plan_record.h"
#include "dsp/core/pending_operations.h"
#include "dsp/dsp.h"

namespace {

// The FFT kernel services as stand-ins, the base of a column's services: a
// column wires a service in by naming its own build in its services struct,
// which hides the stand-in here.
struct PendingFftKernelServices {
  static constexpr auto SimdFftKernelServices = pending::SimdFftKernelServices;
  static constexpr auto LargeFftTableSize = pending::LargeFftTableSize;
  static constexpr auto BuildSineTable = pending::BuildSineTable;
  static constexpr auto BuildBitReverseIndex = pending::BuildBitReverseIndex;
  static constexpr auto BuildSimdTwiddles = pending::BuildSimdTwiddles;
  static constexpr auto BuildLargeFftTables = pending::BuildLargeFftTables;
  static constexpr auto BuildRealSplitTwiddles = pending::BuildRealSplitTwiddles;
  static constexpr auto BuildQuarterTwiddles = pending::BuildQuarterTwiddles;
  static constexpr auto BitReverseBlocksInPlaceCF32 = pending::BitReverseBlocksInPlaceCF32;
  static constexpr auto BitReverseBlocksCopyCF32 = pending::BitReverseBlocksCopyCF32;
  static constexpr auto FftFusedForward = pending::FftFusedForward;
  static constexpr auto FftFusedInverse = pending::FftFusedInverse;
  static constexpr auto FftPassesForward = pending::FftPassesForward;
  static constexpr auto FftPassesInverse = pending::FftPassesInverse;
  static constexpr auto LargeFftForward = pending::LargeFftForward;
  static constexpr auto LargeFftInverse = pending::LargeFftInverse;
};

template <typename S>
struct SimdRealFftColumn : S {
  // Complex parts up to this order run on the direct tables.
  static constexpr int32_t kDirectLimit = S::kFusedLimit + 1;

  static int32_t ServicesStatus() { return S::SimdFftKernelServices(); }

  // (8M + 31) rounded down to a multiple of 32.
  static int64_t DirectWorkBytes(int64_t m) { return (8 * m + 31) & ~int64_t{31}; }

  // The services count in int32; a count they could not represent comes back
  // negative and is refused like any count beyond the range.
  static int32_t LargeTableSize(int32_t h, int64_t* plan, int64_t* scratch, int64_t* work) {
    if (const int32_t status = ServicesStatus(); status != StatusOk) return status;
    int32_t p = -1, s = -1, w = -1;
    S::LargeFftTableSize(h, &p, &s, &w);
    if (p < 0 || s < 0 || w < 0) return ErrNoMemory;
    *plan = p, *scratch = s, *work = w;
    return StatusOk;
  }

  static uint8_t* BuildDirectTables(FftPlanRecord* plan, int32_t h, const float* sine,
                                    int32_t sineOrder) {
    plan->twiddles = reinterpret_cast<float*>(S::BuildBitReverseIndex(h, plan->bitReverseTable));
    plan->workBytes = static_cast<int32_t>(DirectWorkBytes(int64_t{1} << h));
    return reinterpret_cast<uint8_t*>(S::BuildSimdTwiddles(h, sine, sineOrder, plan->twiddles));
  }

  static void ForwardComplex(const FftPlanRecord* plan, const float* src, float* dst, int32_t h,
                             float* work) {
    if (h > kDirectLimit) {
      S::LargeFftForward(plan, src, dst, h, work);
      return;
    }
    const int32_t m = int32_t{1} << h;
    if (h <= S::kFusedLimit) {
      S::FftFusedForward(src, dst, m, plan->twiddles, plan->bitReverseTable, work);
    } else {
      if (src == dst) {
        S::BitReverseBlocksInPlaceCF32(dst, m, plan->bitReverseTable);
      } else {
        S::BitReverseBlocksCopyCF32(src, dst, m, plan->bitReverseTable);
      }
      S::FftPassesForward(dst, m, plan->twiddles, work, 1);
    }
    if (plan->scaleForward != 0) S::ScaleFloatsInPlace(plan->scaleFactor, dst, 2 * m);
  }

  static void InverseComplex(const FftPlanRecord* plan, float* data, int32_t h, float* work) {
    if (h > kDirectLimit) {
      S::LargeFftInverse(plan, data, data, h, work);
      return;
    }
    const int32_t m = int32_t{1} << h;
    if (h <= S::kFusedLimit) {
      S::FftFusedInverse(data, data, m, plan->twiddles, plan->bitReverseTable, work);
    } else {
      S::BitReverseBlocksInPlaceCF32(data, m, plan->bitReverseTable);
      S::FftPassesInverse(data, m, plan->twiddles, work, 1);
    }
    if (plan->scaleInverse != 0) S::ScaleFloatsInPlace(plan->scaleFactor, data, 2 * m);
  }
};

}  // namespace
