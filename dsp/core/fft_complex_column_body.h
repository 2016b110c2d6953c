// The definitions of ColumnComplexFft, included only by the column files.
#pragma once

#include <utility>

#include "dsp/core/fft_complex_column.h"
#include "dsp/core/fft_forward_front.h"
#include "dsp/core/fft_plan_steps.h"
#include "dsp/core/vector_ops.h"
#include "dsp/fft_sse3/fft_column_traits.h"
#include "dsp/fft_sse3/split_fft_fused.h"
#include "dsp/fft_sse3/split_fft_plan.h"
#include "dsp/fft_sse3/split_large_fft.h"
#include "dsp/fft_sse3/bit_reverse_kernels.h"

namespace {

// Orders 4 and above, the work buffer prepared: below the direct limit the
// fused kernel, at it the bit reversal of each array and the passes, both
// followed by the plan's forward scaling; above it the large-order driver,
// which scales each row itself.
template <typename Column>
int32_t ColumnTransform(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                        const FftPlanRecord* plan, float* work) {
  const int32_t order = plan->order;
  const int32_t n = int32_t{1} << order;
  constexpr int32_t kLimit = FftColumnTraits<Column>::kDirectLimit;
  if (order > kLimit) {
    SplitLargeFftDriver<Column>::SplitLargeFft(plan, srcRe, srcIm, dstRe, dstIm, order, work);
    return StatusOk;
  }
  if (order < kLimit) {
    SplitFusedFft<Column>::SplitFftFusedForward(srcRe, srcIm, dstRe, dstIm, n, plan->twiddles,
                                                plan->bitReverseTable, work);
  } else {
    using Reverse = BitReverseKernels<Column>;
    for (const auto& [src, dst] : {std::pair{srcRe, dstRe}, std::pair{srcIm, dstIm}}) {
      if (src == dst) {
        Reverse::BitReverseBlocksInPlaceF32(dst, n, plan->bitReverseTable);
      } else {
        Reverse::BitReverseBlocksCopyF32(src, dst, n, plan->bitReverseTable);
      }
    }
    SplitFftPasses<Column>::SplitFftPassesForward(dstRe, dstIm, uint64_t(n), plan->twiddles, work);
  }
  if (plan->scaleForward != 0) {
    VectorOps<Column>::ScaleFloatsInPlace(plan->scaleFactor, dstRe, n);
    VectorOps<Column>::ScaleFloatsInPlace(plan->scaleFactor, dstIm, n);
  }
  return StatusOk;
}

}  // namespace

template <typename Column>
int32_t ColumnComplexFft<Column>::SplitFftMakePlan(FftPlanRecord** out, int32_t order,
                                                   int32_t scaleOption, int32_t hint) {
  return SplitFftPlans<Column>::SplitFftMakePlan(out, order, scaleOption, hint);
}

template <typename Column>
int32_t ColumnComplexFft<Column>::ComplexFftCreate(FftPlanRecord** out, int32_t order,
                                                   int32_t scaleOption, int32_t hint) {
  return CreateComplexPlan<SplitFftPlans<Column>::SplitFftMakePlan>(out, order, scaleOption, hint);
}

// Orders 0..3 run the column's kernel rows, larger orders the column's own
// transform kernels.
template <typename Column>
int32_t ColumnComplexFft<Column>::ComplexFftForward(const float* srcRe, const float* srcIm,
                                                    float* dstRe, float* dstIm,
                                                    const FftPlanRecord* plan, uint8_t* work) {
  return ForwardFront<Column::kIndex, ColumnTransform<Column>>(srcRe, srcIm, dstRe, dstIm, plan,
                                                               work);
}
