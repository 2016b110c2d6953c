// ComplexFftForward of each column (row 15): the forward DFT of a plan made
// by the same column's ComplexFftCreate, X[k] = sum x[n] exp(-2 pi i n k / N)
// times scaleFactor when the plan's scaleForward is set, on split arrays in
// natural order. Each destination array is its own source array (in place) or
// overlaps no source array. Checks: plan null, id not 5, any array null, then
// ErrNoMemory when a work buffer is needed, none is given and none can be
// allocated; nothing is written on failure. Orders 0..3 run the column's
// small-kernel rows and ignore the work buffer. A caller's work buffer is used
// from its first 32-byte boundary (workBytes + 32 bytes always suffice);
// without one, plans with workBytes > 0 allocate and free one per call.
#pragma once

#include <cstdint>

#include "dsp/core/fft_plan_record.h"

namespace column0 {
int32_t ComplexFftForward(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                          const FftPlanRecord* plan, uint8_t* work);
}  // namespace column0
