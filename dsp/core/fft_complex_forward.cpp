// Column 0's ComplexFftForward.
#include "dsp/core/fft_complex_forward.h"

#include "dsp/core/fft_forward_front.h"
#include "dsp/core/fft_split_engine.h"
#include "dsp/core/vector_ops.h"

namespace {

// Forward transform of column 0: ForwardFront checks the arguments, runs orders 0 to 3 itself and
// readies the work buffer, then hands larger orders to Transform, which picks the large-order
// driver or a single run.
int32_t Transform(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                  const FftPlanRecord* plan, float* work) {
  const int32_t order = plan->order;
  if (order > column0::kLargestSingleRunOrder) {
    // This path returns before the scaling below, so any scaling has to happen inside the call.
    column0::SplitLargeFft(plan, srcRe, srcIm, dstRe, dstIm, order, work);
    return StatusOk;
  }
  const int32_t n = int32_t{1} << order;
  column0::SplitRadix4PassesFromNatural(srcRe, srcIm, dstRe, dstIm, n, plan->twiddles);
  // The flag must decide: scaleFactor is 0 when no direction is scaled, and multiplying by it
  // would wipe out the result.
  if (plan->scaleForward != 0) {
    column0::Vector::ScaleFloatsInPlace(plan->scaleFactor, dstRe, n);
    column0::Vector::ScaleFloatsInPlace(plan->scaleFactor, dstIm, n);
  }
  return StatusOk;
}

}  // namespace

namespace column0 {

int32_t ComplexFftForward(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                          const FftPlanRecord* plan, uint8_t* work) {
  return ForwardFront<CpuVariantGeneric, Transform>(srcRe, srcIm, dstRe, dstIm, plan, work);
}

}  // namespace column0
