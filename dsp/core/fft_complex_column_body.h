// The definitions of ColumnComplexFft, included only by the column files.
#pragma once

#include "dsp/core/fft_complex_column.h"
#include "dsp/core/fft_forward_front.h"
#include "dsp/core/fft_plan_steps.h"
#include "dsp/core/pending_operations.h"
#include "dsp/core/vector_ops.h"

// Orders 0..3 are laid out as in every column; the tables of larger orders
// belong to the column's own transform kernels.
template <typename Column>
int32_t ColumnComplexFft<Column>::SplitFftMakePlan(FftPlanRecord** out, int32_t order,
                                                   int32_t scaleOption, int32_t hint) {
  return MakeSplitPlan<
      SizesOverSmallOrders<pending::SplitFftColumnPlanSizes>,
      BuildOverSmallOrders<VectorOps<Column>::ZeroBytesChecked, pending::SplitFftColumnBuildPlan>>(
      out, order, scaleOption, hint);
}

template <typename Column>
int32_t ColumnComplexFft<Column>::ComplexFftCreate(FftPlanRecord** out, int32_t order,
                                                   int32_t scaleOption, int32_t hint) {
  return CreateComplexPlan<SplitFftMakePlan>(out, order, scaleOption, hint);
}

// Orders 0..3 run the column's kernel rows, larger orders the column's own
// transform kernels.
template <typename Column>
int32_t ColumnComplexFft<Column>::ComplexFftForward(const float* srcRe, const float* srcIm,
                                                    float* dstRe, float* dstIm,
                                                    const FftPlanRecord* plan, uint8_t* work) {
  return ForwardFront<Column::kIndex, pending::SplitFftColumnTransform>(srcRe, srcIm, dstRe,
                                                                        dstIm, plan, work);
}
