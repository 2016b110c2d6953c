// The steps of making a complex plan that every column shares: the argument
// checks, the header with its scale fields, allocation with release on
// failure, and the create call that stamps the id. Included by each column's
// plan file and instantiated there with that column's sizing, building and
// zero fill.
#pragma once

#include <cmath>
#include <cstdint>

#include "dsp/core/aligned_alloc.h"
#include "dsp/core/fft_align.h"
#include "dsp/core/fft_plan_record.h"
#include "dsp/dsp.h"

namespace {

inline constexpr int32_t kMaxFftOrder = 30;
// Orders 0..3 run on the fixed kernels: a header in 168 bytes.
inline constexpr int32_t kSmallPlanBytes = 168;
inline constexpr int32_t kLargestSmallOrder = 3;

inline bool OrderInRange(int32_t order) { return order >= 0 && order <= kMaxFftOrder; }

inline bool ValidScaleOption(int32_t option) {
  return option == FftScaleForward || option == FftScaleInverse || option == FftScaleSqrt ||
         option == FftScaleNone;
}

// The sizing checks, in their order.
inline int32_t CheckSizingArguments(int32_t order, int32_t option, const int32_t* planBytes,
                                    const int32_t* scratchBytes, const int32_t* workBufferBytes) {
  if (!OrderInRange(order)) return ErrOrderRange;
  if (planBytes == nullptr || scratchBytes == nullptr || workBufferBytes == nullptr) {
    return ErrNullPointer;
  }
  if (!ValidScaleOption(option)) return ErrScaleOption;
  return StatusOk;
}

inline int32_t SetScaleFields(FftPlanRecord* plan, int32_t order, int32_t option) {
  const float n = static_cast<float>(int64_t{1} << order);
  switch (option) {
    case FftScaleForward:
      plan->scaleForward = 1, plan->scaleInverse = 0, plan->scaleFactor = 1.0f / n;
      return StatusOk;
    case FftScaleInverse:
      plan->scaleForward = 0, plan->scaleInverse = 1, plan->scaleFactor = 1.0f / n;
      return StatusOk;
    case FftScaleSqrt:
      plan->scaleForward = 1, plan->scaleInverse = 1;
      plan->scaleFactor = static_cast<float>(1.0 / std::sqrt(static_cast<double>(n)));
      return StatusOk;
    case FftScaleNone:
      plan->scaleForward = 0, plan->scaleInverse = 0, plan->scaleFactor = 0.0f;
      return StatusOk;
    default:
      return ErrScaleOption;
  }
}

using ZeroBytesCheckedFn = int32_t (*)(void*, int64_t);

// The header at the memory's first 32-byte boundary, zeroed, with owned 0,
// order, hint and the scale fields.
template <ZeroBytesCheckedFn Zero>
int32_t BuildPlanHeader(FftPlanRecord** out, int32_t order, int32_t option, int32_t hint,
                        uint8_t* memory, FftPlanRecord** header) {
  if (out == nullptr) return ErrNullPointer;
  if (!OrderInRange(order)) return ErrOrderRange;
  if (memory == nullptr) return ErrNullPointer;
  FftPlanRecord* plan = reinterpret_cast<FftPlanRecord*>(AlignUp32(memory));
  Zero(plan, FftPlanHeaderBytes);
  plan->owned = 0;
  plan->order = order;
  plan->hint = hint;
  const int32_t status = SetScaleFields(plan, order, option);
  if (status != StatusOk) return status;
  *header = plan;
  return StatusOk;
}

using PlanSizesFn = int32_t (*)(int32_t, int32_t, int32_t, int32_t*, int32_t*, int32_t*);
using BuildPlanFn = int32_t (*)(FftPlanRecord**, int32_t, int32_t, int32_t, uint8_t*, uint8_t*);

template <PlanSizesFn Sizes, BuildPlanFn Build>
int32_t MakeSplitPlan(FftPlanRecord** out, int32_t order, int32_t option, int32_t hint) {
  if (out == nullptr) return ErrNullPointer;
  int32_t planBytes = 0, scratchBytes = 0, workBufferBytes = 0;
  int32_t status = Sizes(order, option, hint, &planBytes, &scratchBytes, &workBufferBytes);
  if (status != StatusOk) return status;
  uint8_t* block = static_cast<uint8_t*>(AlignedAlloc(planBytes));
  if (block == nullptr) return ErrNoMemory;
  uint8_t* scratch = nullptr;
  if (scratchBytes > 0) {
    scratch = static_cast<uint8_t*>(AlignedAlloc(scratchBytes));
    if (scratch == nullptr) {
      column0::AlignedFree(block);
      return ErrNoMemory;
    }
  }
  FftPlanRecord* plan = nullptr;
  status = Build(&plan, order, option, hint, block, scratch);
  column0::AlignedFree(scratch);
  if (status != StatusOk) {
    column0::AlignedFree(block);
    return status;
  }
  plan->owned = 1;
  *out = plan;
  return StatusOk;
}

// Sizing and building of the columns whose tables for orders 4 and above
// come from their own kernels (LargerSizes, LargerBuild): orders 0..3 are laid
// out alike in every column.
template <PlanSizesFn LargerSizes>
int32_t SizesOverSmallOrders(int32_t order, int32_t option, int32_t hint, int32_t* planBytes,
                             int32_t* scratchBytes, int32_t* workBufferBytes) {
  const int32_t status =
      CheckSizingArguments(order, option, planBytes, scratchBytes, workBufferBytes);
  if (status != StatusOk) return status;
  if (order > kLargestSmallOrder) {
    return LargerSizes(order, option, hint, planBytes, scratchBytes, workBufferBytes);
  }
  *planBytes = kSmallPlanBytes, *scratchBytes = 0, *workBufferBytes = 0;
  return StatusOk;
}

template <ZeroBytesCheckedFn Zero, BuildPlanFn LargerBuild>
int32_t BuildOverSmallOrders(FftPlanRecord** out, int32_t order, int32_t option, int32_t hint,
                             uint8_t* memory, uint8_t* scratch) {
  FftPlanRecord* plan = nullptr;
  const int32_t status = BuildPlanHeader<Zero>(out, order, option, hint, memory, &plan);
  if (status != StatusOk) return status;
  if (order > kLargestSmallOrder) return LargerBuild(out, order, option, hint, memory, scratch);
  plan->workBytes = 0;
  *out = plan;
  return StatusOk;
}

using MakePlanFn = int32_t (*)(FftPlanRecord**, int32_t, int32_t, int32_t);

template <MakePlanFn Make>
int32_t CreateComplexPlan(FftPlanRecord** out, int32_t order, int32_t option, int32_t hint) {
  if (out == nullptr) return ErrNullPointer;
  FftPlanRecord* plan = nullptr;
  const int32_t status = Make(&plan, order, option, hint);
  if (status != StatusOk) return status;
  plan->id = FftPlanIdComplex;
  *out = plan;
  return StatusOk;
}

}  // namespace
