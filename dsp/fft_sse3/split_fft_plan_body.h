// The definitions of SplitFftPlans, included only by the column files.
#pragma once

#include <algorithm>

#include "dsp/core/fft_align.h"
#include "dsp/core/fft_plan_steps.h"
#include "dsp/core/fft_table_steps.h"
#include "dsp/core/fft_tables.h"
#include "dsp/core/vector_ops.h"
#include "dsp/fft_sse3/fft_table_builders.h"
#include "dsp/fft_sse3/large_fft_tables.h"
#include "dsp/fft_sse3/split_fft_plan.h"

namespace {

// Sizes and builds complex FFT plans: one step counts the bytes of plan block, init scratch and
// work buffer, another lays header, bit-reversal table and twiddle or four-step tables into given
// memory. Both divide the orders alike, into small ones without tables, direct ones, and large
// ones sized by a recursion over row orders. The allocating maker joins the two, so a layout
// change has to be made in both.
constexpr int64_t RoundDown32(int64_t bytes) { return bytes & ~int64_t{31}; }

// The room of the bit-reversal table behind the header.
constexpr int64_t BitReverseRoom(int64_t n) { return RoundDown32(n / 4 * 4 + 35); }

// Orders up to this take their sines from SineTable1024 and need no scratch.
constexpr int32_t kLargestBuiltInSineOrder = 10;

}  // namespace

template <typename Column>
int32_t SplitFftPlans<Column>::SplitFftPlanSizes(int32_t order, int32_t scaleOption, int32_t,
                                                 int32_t* planBytes, int32_t* scratchBytes,
                                                 int32_t* workBufferBytes) {
  const int32_t status =
      CheckSizingArguments(order, scaleOption, planBytes, scratchBytes, workBufferBytes);
  if (status != StatusOk) return status;
  if (order <= kLargestSmallOrder) {
    *planBytes = kSmallPlanBytes, *scratchBytes = 0, *workBufferBytes = 0;
    return StatusOk;
  }
  const int64_t n = int64_t{1} << order;
  int64_t plan = 0, scratch = 0, work = 0;
  if (order <= FftColumnTraits<Column>::kDirectLimit) {
    plan = RoundDown32(8 * n + 39);
    work = RoundDown32(8 * n + 31);
  } else {
    LargeFftTableSize(order, &plan, &scratch, &work);
  }
  // On large orders the 192 bytes cover up to 31 to align the header, its 136 bytes, and 24 more
  // to the next boundary after the bit-reversal room. At order 5 the total is 288 + 64 + 192 =
  // 544.
  plan += BitReverseRoom(n) + 192;
  // Holds the N/4 + 1 floats of the quarter wave plus 32 bytes for aligning: order 11 needs 2052
  // and gets 2080 + 32 = 2112.
  scratch = order > kLargestBuiltInSineOrder ? BitReverseRoom(n) + scratch + 32 : 0;
  if (work > 0) work += 32;
  // Compared before narrowing: at order 28 the outermost level's tables alone take 8 * 2^28 = 2^31
  // bytes, one more than INT32_MAX.
  if (plan > INT32_MAX || scratch > INT32_MAX || work > INT32_MAX) return ErrNoMemory;
  *planBytes = static_cast<int32_t>(plan);
  *scratchBytes = static_cast<int32_t>(scratch);
  *workBufferBytes = static_cast<int32_t>(work);
  return StatusOk;
}

template <typename Column>
int32_t SplitFftPlans<Column>::SplitFftBuildPlan(FftPlanRecord** out, int32_t order,
                                                 int32_t scaleOption, int32_t hint,
                                                 uint8_t* memory, uint8_t* scratch) {
  FftPlanRecord* plan = nullptr;
  const int32_t status = BuildPlanHeader<VectorOps<Column>::ZeroBytesChecked>(
      out, order, scaleOption, hint, memory, &plan);
  if (status != StatusOk) return status;
  plan->id = FftPlanIdComplex;
  if (order <= kLargestSmallOrder) {
    plan->workBytes = 0;
    *out = plan;
    return StatusOk;
  }

  const float* sine = column0::SineTable1024;
  int32_t sineOrder = column0::SineTable1024Order;
  if (order > kLargestBuiltInSineOrder) {
    // The header is already filled in here, but *out is still untouched.
    if (scratch == nullptr) return ErrNullPointer;
    float* own = AlignUp32(reinterpret_cast<float*>(scratch));
    BuildSineTable(order, own);
    sine = own;
    sineOrder = order;
  }

  using Tables = ColumnTableBuilders<Column>;
  uint8_t* tables = reinterpret_cast<uint8_t*>(plan) + FftPlanHeaderBytes;
  plan->bitReverseTable = reinterpret_cast<int32_t*>(tables);
  const int64_t n = int64_t{1} << order;
  if (order <= FftColumnTraits<Column>::kDirectLimit) {
    // The index builder returns where the twiddles start, so it has to run first.
    plan->twiddles = reinterpret_cast<float*>(Tables::BuildBitReverseIndex(order, plan->bitReverseTable));
    Tables::BuildSimdTwiddles(order, sine, sineOrder, plan->twiddles);
    // The bare size, without the 32 alignment bytes SplitFftPlanSizes adds: 128 at order 4,
    // against 160 there.
    plan->workBytes = static_cast<int32_t>(RoundDown32(8 * n + 31));
  } else {
    LargeFftTables<Column>::BuildLargeFftTables(plan, order, sine, sineOrder,
                                                AlignUp32(tables + BitReverseRoom(n)));
  }
  *out = plan;
  return StatusOk;
}

template <typename Column>
int32_t SplitFftPlans<Column>::SplitFftMakePlan(FftPlanRecord** out, int32_t order,
                                                int32_t scaleOption, int32_t hint) {
  return MakeSplitPlan<SplitFftPlanSizes, SplitFftBuildPlan>(out, order, scaleOption, hint);
}

template <typename Column>
void SplitFftPlans<Column>::LargeFftTableSize(int32_t order, int64_t* planBytes,
                                              int64_t* scratchBytes, int64_t* workBytes) {
  FourStepTableSize(order, planBytes, scratchBytes, workBytes);
  // The floor stays outside the recursion because only the outermost order is bit-reversed through
  // the work buffer; inner rows arrive already permuted.
  if (order >= FftColumnTraits<Column>::kBlockedBitReverseOrder) {
    *workBytes = std::max<int64_t>(*workBytes, 65536);
  }
}

// Descends until the rows fit the direct limit, whose twiddle and work sizes seed the outputs. On
// the way back each level adds its own 8 * 2^order table bytes, while work takes the maximum,
// since rows and column strips use the same buffer in turn.
template <typename Column>
void SplitFftPlans<Column>::FourStepTableSize(int32_t order, int64_t* planBytes,
                                              int64_t* scratchBytes, int64_t* workBytes) {
  using Sizing = FourStepTables<Column, FourStepUser::Sizing>;
  const int32_t rowOrder = order - Sizing::FourStepTable[order];
  if (rowOrder <= FftColumnTraits<Column>::kDirectLimit) {
    const int64_t row = int64_t{1} << rowOrder;
    *planBytes = RoundDown32(8 * row + 39);
    *scratchBytes = 0;
    *workBytes = RoundDown32(8 * row + 31);
  } else {
    FourStepTableSize(rowOrder, planBytes, scratchBytes, workBytes);
  }
  *planBytes += 8 * (int64_t{1} << order);
  *workBytes = std::max(*workBytes, 8 * (int64_t{1} << Sizing::FourStepStripTable[order]));
}

template <typename Column>
float* SplitFftPlans<Column>::BuildSineTable(int32_t order, float* destination) {
  return ComputeSineTable<Column>(order, destination);
}
