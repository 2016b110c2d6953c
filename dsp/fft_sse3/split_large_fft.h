// The forward transform of the orders above the column's direct limit (17
// or 18 to 27; plans of 28 to 30 are refused) on split arrays, by the four-step
// decomposition of the plan's large-order tables: each array bit-reversed
// into its destination, the rows transformed (SplitFftPassesForward, or one
// level deeper), each scaled by the plan's factor right after its innermost
// transform when scaleForward is set, then the columns strip by strip
// through the work buffer. A destination array is its source or overlaps
// nothing; neither overlaps the work buffer (workBytes bytes, 32-byte
// aligned). Nothing is checked.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"
#include "dsp/core/fft_plan_record.h"

template <typename Column>
struct SplitLargeFftDriver {
  static void SplitLargeFft(const FftPlanRecord* plan, const float* srcRe, const float* srcIm,
                            float* dstRe, float* dstIm, int32_t order, float* work);
  // One level of order M at depth >= 1 on rows already in bit-reversed
  // order, in place.
  static void SplitFourStepFft(const FftPlanRecord* plan, float* re, float* im, int32_t order,
                               int32_t depth, float* work);
};

extern template struct SplitLargeFftDriver<column1::Column>;
extern template struct SplitLargeFftDriver<column2::Column>;
extern template struct SplitLargeFftDriver<column3::Column>;
