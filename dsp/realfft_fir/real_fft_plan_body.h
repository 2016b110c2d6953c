// The real plan's sizing, building and create, written once over a column's
// traits C and instantiated by each column's file. C provides:
//   kDirectLimit              largest complex order on the direct tables
//   ZeroBytesChecked          the column's header zero fill
//   DirectWorkBytes(m)        workBytes of an m-point complex part on the
//                             direct tables
//   LargeTableSize(h, ...)    the large-order counts of a 2^h-point complex
//                             part, in 64 bits
//   BuildDirectTables(plan, h, sine, sineOrder)
//                             the direct tables from bitReverseTable on; sets
//                             twiddles and workBytes, returns the aligned end
//   BuildSineTable, BuildLargeFftTables, BuildRealSplitTwiddles,
//   BuildQuarterTwiddles      the column's table builders
#pragma once

#include <cstdint>

#include "dsp/core/fft_align.h"
#include "dsp/core/fft_plan_record.h"
#include "dsp/core/fft_plan_steps.h"
#include "dsp/core/fft_tables.h"
#include "dsp/dsp.h"

namespace {

// Orders up to 10 take their sines from SineTable1024 and need no scratch.
inline constexpr int32_t kLargestTableFreeOrder = 10;

// The large-order drivers are made for complex parts up to 2^27 points.
inline constexpr int32_t kLargestComplexOrder = 27;

constexpr int64_t RoundDown32(int64_t bytes) { return bytes & ~int64_t{31}; }

// The bit-reversal table of the m-point complex part, from the header's end.
constexpr int64_t BitReverseReserve(int64_t m) { return RoundDown32((m / 4) * 4 + 35); }

template <typename C>
int32_t RealPlanSizes(int32_t order, int32_t option, int32_t, int32_t* planBytes,
                      int32_t* scratchBytes, int32_t* workBytes) {
  int32_t status = CheckSizingArguments(order, option, planBytes, scratchBytes, workBytes);
  if (status != StatusOk) return status;
  if (order <= kLargestSmallOrder) {
    *planBytes = kSmallPlanBytes, *scratchBytes = 0, *workBytes = 0;
    return StatusOk;
  }

  const int64_t n = int64_t{1} << order, m = n / 2;
  const int32_t h = order - 1;
  if (h > kLargestComplexOrder) return ErrNoMemory;
  int64_t plan = 0, scratch = 0, work = 0;
  if (h <= C::kDirectLimit) {
    plan = RoundDown32(8 * m + 39);
    work = C::DirectWorkBytes(m);
  } else {
    C::LargeTableSize(h, &plan, &scratch, &work);
  }
  // Split and merge twiddles, and the header with its alignment.
  plan += BitReverseReserve(m) + 2 * RoundDown32((n / 4) * 8 + 31) + 192;
  // The sine table of N at the scratch's first 32-byte boundary.
  scratch = order <= kLargestTableFreeOrder ? 0 : scratch + RoundDown32((n / 4) * 4 + 35) + 32;
  if (work > 0) work += 32;
  if (plan > INT32_MAX || scratch > INT32_MAX || work > INT32_MAX) return ErrNoMemory;
  *planBytes = static_cast<int32_t>(plan);
  *scratchBytes = static_cast<int32_t>(scratch);
  *workBytes = static_cast<int32_t>(work);
  return StatusOk;
}

template <typename C>
int32_t BuildRealPlan(FftPlanRecord** out, int32_t order, int32_t option, int32_t hint,
                      uint8_t* memory, uint8_t* scratch) {
  // Every check before the first write.
  if (out == nullptr) return ErrNullPointer;
  if (!OrderInRange(order)) return ErrOrderRange;
  if (memory == nullptr) return ErrNullPointer;
  if (!ValidScaleOption(option)) return ErrScaleOption;
  if (order > kLargestTableFreeOrder && scratch == nullptr) return ErrNullPointer;
  if (order > kLargestSmallOrder) {
    int32_t planBytes = 0, scratchBytes = 0, workBytes = 0;
    const int32_t status =
        RealPlanSizes<C>(order, option, hint, &planBytes, &scratchBytes, &workBytes);
    if (status != StatusOk) return status;
  }

  FftPlanRecord* plan = reinterpret_cast<FftPlanRecord*>(AlignUp32(memory));
  C::ZeroBytesChecked(plan, FftPlanHeaderBytes);
  plan->owned = 0;
  plan->order = order;
  plan->hint = hint;
  SetScaleFields(plan, order, option);
  plan->id = FftPlanIdReal;
  if (order <= kLargestSmallOrder) {
    plan->workBytes = 0;
    *out = plan;
    return StatusOk;
  }

  const float* sine = column0::SineTable1024;
  int32_t sineOrder = column0::SineTable1024Order;
  uint8_t* temporary = nullptr;
  if (order > kLargestTableFreeOrder) {
    float* own = AlignUp32(reinterpret_cast<float*>(scratch));
    temporary = reinterpret_cast<uint8_t*>(C::BuildSineTable(order, own));
    sine = own;
    sineOrder = order;
  }

  const int32_t h = order - 1;
  const int64_t m = int64_t{1} << h;
  plan->bitReverseTable =
      reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(plan) + FftPlanHeaderBytes);
  uint8_t* end = nullptr;
  if (h <= C::kDirectLimit) {
    end = C::BuildDirectTables(plan, h, sine, sineOrder);
  } else {
    uint8_t* large = AlignedEnd<uint8_t>(plan->bitReverseTable, BitReverseReserve(m));
    end = C::BuildLargeFftTables(plan, h, sine, sineOrder, large, temporary);
  }
  plan->splitTwiddles = reinterpret_cast<float*>(end);
  plan->mergeTwiddles = C::BuildRealSplitTwiddles(order, sine, sineOrder, plan->splitTwiddles);
  C::BuildQuarterTwiddles(order, sine, sineOrder, plan->mergeTwiddles);
  *out = plan;
  return StatusOk;
}

template <typename C>
int32_t CreateRealPlan(FftPlanRecord** out, int32_t order, int32_t option, int32_t hint) {
  return MakeSplitPlan<RealPlanSizes<C>, BuildRealPlan<C>>(out, order, option, hint);
}

inline int32_t RealPlanWorkSize(const FftPlanRecord* plan, int32_t* bytes) {
  if (bytes == nullptr || plan == nullptr) return ErrNullPointer;
  if (plan->id != FftPlanIdReal) return ErrTagMismatch;
  *bytes = plan->workBytes > 0 ? plan->workBytes + 32 : 0;
  return StatusOk;
}

}  // namespace
