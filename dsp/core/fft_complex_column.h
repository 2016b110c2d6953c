// The complex FFT front of columns 1 to 3 (rows 15 and 16): ComplexFftCreate
// and ComplexFftForward, one template over the column, instantiated in the
// column files fft_complex_column_sse3.cpp (column 1) and
// fft_complex_column_ssse3.cpp (columns 2 and 3). They behave as column 0's
// (fft_complex_plan.h, fft_complex_forward.h) with the column's own small
// kernels, plan layouts and transform kernels.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"
#include "dsp/core/fft_plan_record.h"

template <typename Column>
struct ColumnComplexFft {
  static int32_t ComplexFftCreate(FftPlanRecord** out, int32_t order, int32_t scaleOption,
                                  int32_t hint);
  static int32_t SplitFftMakePlan(FftPlanRecord** out, int32_t order, int32_t scaleOption,
                                  int32_t hint);
  static int32_t ComplexFftForward(const float* srcRe, const float* srcIm, float* dstRe,
                                   float* dstIm, const FftPlanRecord* plan, uint8_t* work);
};

extern template struct ColumnComplexFft<column1::Column>;
extern template struct ColumnComplexFft<column2::Column>;
extern template struct ColumnComplexFft<column3::Column>;

namespace column1 {
using ComplexFft = ColumnComplexFft<Column>;
}
namespace column2 {
using ComplexFft = ColumnComplexFft<Column>;
}
namespace column3 {
using ComplexFft = ColumnComplexFft<Column>;
}
