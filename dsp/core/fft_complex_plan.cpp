/*
 * Computes the byte counts of a column 0 plan, lays its header and tables out in one block, and
 * destroys it. Creation goes through the shared MakeSplitPlan and CreateComplexPlan steps, which
 * are given the sizing and building functions. Sizing and building both branch at
 * kLargestSmallOrder and kLargestTableFreeOrder and must keep doing so together, because the
 * builder writes into the space that the sizing reserved.
 */
#include "dsp/core/fft_complex_plan.h"

#include <cstdint>

#include "dsp/core/fft_plan_steps.h"
#include "dsp/core/fft_tables.h"
#include "dsp/core/vector_ops.h"

namespace {

// Clears the low five bits, so 167 becomes 160 and 160 stays.
constexpr int64_t RoundDown32(int64_t bytes) { return bytes & ~int64_t{31}; }

// The reservation of the BitReversePairTable behind the header.
constexpr int64_t BitReverseBytes(int64_t n) { return RoundDown32(n + 35); }

constexpr int32_t kLargestTableFreeOrder = 10;  // sines from SineTable1024, no scratch

}  // namespace

namespace column0 {

int32_t SplitFftPlanSizes(int32_t order, int32_t scaleOption, int32_t, int32_t* planBytes,
                          int32_t* scratchBytes, int32_t* workBufferBytes) {
  const int32_t status =
      CheckSizingArguments(order, scaleOption, planBytes, scratchBytes, workBufferBytes);
  if (status != StatusOk) return status;

  const int64_t n = int64_t{1} << order;
  int64_t plan = kSmallPlanBytes, scratch = 0, work = 0;
  if (order > kLargestTableFreeOrder) {
    int64_t tables = 0, temporary = 0;
    LargeFftTableSize(order, &tables, &temporary, &work);
    plan = tables + BitReverseBytes(n) + 192;
    scratch = temporary + BitReverseBytes(n) + 32;
    // Leaves room for ForwardFront to move a caller's pointer up to a 32-byte boundary.
    if (work > 0) work += 32;
  } else if (order > kLargestSmallOrder) {
    // For order 4, n is 16: 167 rounds down to 160 and 51 to 32, giving 160 + 32 + 192 = 384
    // bytes.
    plan = RoundDown32(8 * n + 39) + BitReverseBytes(n) + 192;
  }
  // The sums are 64-bit so that an oversized count is caught here, before the narrowing casts.
  if (plan > INT32_MAX || scratch > INT32_MAX || work > INT32_MAX) return ErrNoMemory;
  *planBytes = static_cast<int32_t>(plan);
  *scratchBytes = static_cast<int32_t>(scratch);
  *workBufferBytes = static_cast<int32_t>(work);
  return StatusOk;
}

int32_t SplitFftBuildPlan(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint,
                          uint8_t* memory, uint8_t* scratch) {
  FftPlanRecord* plan = nullptr;
  const int32_t status = BuildPlanHeader<Vector::ZeroBytesChecked>(out, order, scaleOption, hint, memory, &plan);
  if (status != StatusOk) return status;
  if (order <= kLargestSmallOrder) {
    plan->workBytes = 0;
    *out = plan;
    return StatusOk;
  }

  const float* sine = SineTable1024;
  // The fixed table's order travels with it, since the transform's order can be smaller.
  int32_t sineOrder = SineTable1024Order;
  uint8_t* temporary = nullptr;
  if (order > kLargestTableFreeOrder) {
    if (scratch == nullptr) return ErrNullPointer;
    float* own = AlignUp32(reinterpret_cast<float*>(scratch));
    // The pointer BuildSineTable returns becomes the start of the temporary area.
    temporary = reinterpret_cast<uint8_t*>(BuildSineTable(order, own));
    sine = own;
    sineOrder = order;
  }

  uint8_t* tables = reinterpret_cast<uint8_t*>(plan) + FftPlanHeaderBytes;
  plan->bitReverseTable = reinterpret_cast<int32_t*>(tables);
  if (order <= kLargestTableFreeOrder) {
    // The pair builder must run before the twiddle builder, because its return value is where the
    // twiddles start.
    plan->twiddles = reinterpret_cast<float*>(BuildBitReversePairs(order, plan->bitReverseTable));
    BuildRadix4Twiddles(order, sine, sineOrder, plan->twiddles);
    plan->workBytes = 0;
  } else {
    const int64_t n = int64_t{1} << order;
    BuildLargeFftTables(plan, order, sine, sineOrder, AlignUp32(tables + BitReverseBytes(n)),
                        temporary);
  }
  *out = plan;
  return StatusOk;
}

int32_t SplitFftMakePlan(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint) {
  return MakeSplitPlan<SplitFftPlanSizes, SplitFftBuildPlan>(out, order, scaleOption, hint);
}

int32_t ComplexFftCreate(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint) {
  return CreateComplexPlan<SplitFftMakePlan>(out, order, scaleOption, hint);
}

int32_t ComplexFftDestroy(FftPlanRecord* plan) {
  if (plan == nullptr) return ErrNullPointer;
  if (plan->id != FftPlanIdComplex) return ErrTagMismatch;
  const int32_t owned = plan->owned;
  // A block the plan does not own stays readable after this, so destroying it again returns
  // ErrTagMismatch.
  plan->id = FftPlanIdDestroyed;
  if (owned == 1) column0::AlignedFree(plan);
  return StatusOk;
}

}  // namespace column0
