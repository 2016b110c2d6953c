// The steps of ComplexFftForward that every column shares: the checks in
// their order, the small orders through the column's own kernel rows, and the
// work buffer (the caller's from its first 32-byte boundary, or one allocated
// for the call). Instantiated by each column's file with the transform that
// runs orders 4 and above.
#pragma once

#include <cstdint>

#include "dsp/core/aligned_alloc.h"
#include "dsp/core/dispatch_row_types.h"
#include "dsp/core/fft_align.h"
#include "dsp/core/fft_plan_record.h"
#include "dsp/core/fft_small_kernels.h"
#include "dsp/dsp.h"

namespace {

// Runs a plan of order 4 or above; work is null when the plan needs none.
using LargerTransformFn = int32_t (*)(const float* srcRe, const float* srcIm, float* dstRe,
                                      float* dstIm, const FftPlanRecord* plan, float* work);

template <int32_t Column, LargerTransformFn Larger>
int32_t ForwardFront(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                     const FftPlanRecord* plan, uint8_t* work) {
  if (plan == nullptr) return ErrNullPointer;
  if (plan->id != FftPlanIdComplex) return ErrTagMismatch;
  if (srcRe == nullptr || srcIm == nullptr || dstRe == nullptr || dstIm == nullptr) {
    return ErrNullPointer;
  }

  const int32_t order = plan->order;
  if (order <= 3) {
    if (plan->scaleForward != 0) {
      constexpr int32_t row = SmallKernelRow(RowComplexForwardKernels, Column, true);
      TableFunction<row>(order)(srcRe, srcIm, dstRe, dstIm, plan->scaleFactor);
    } else {
      constexpr int32_t row = SmallKernelRow(RowComplexForwardKernels, Column, false);
      TableFunction<row>(order)(srcRe, srcIm, dstRe, dstIm);
    }
    return StatusOk;
  }

  float* buffer = nullptr;
  bool allocated = false;
  if (plan->workBytes > 0) {
    if (work != nullptr) {
      buffer = reinterpret_cast<float*>(AlignUp32(work));
    } else {
      buffer = static_cast<float*>(AlignedAlloc(plan->workBytes));
      if (buffer == nullptr) return ErrNoMemory;
      allocated = true;
    }
  }
  const int32_t status = Larger(srcRe, srcIm, dstRe, dstIm, plan, buffer);
  if (allocated) column0::AlignedFree(buffer);
  return status;
}

}  // namespace
