// The real FFT operations of the four columns side by side, so that one test
// runs over every column.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "dsp/fft_sse3/tests/column_guard.h"
#include "dsp/realfft_fir/real_fft.h"
#include "dsp/realfft_fir/real_spectrum_kernels.h"
#include "dsp/realfft_fir/tests/owned_record.h"

using RealTransformFn = int32_t (*)(const float*, float*, const FftPlanRecord*, uint8_t*);

// One row of function pointers per column. All columns share the same signatures, so a test body
// written against this struct runs unchanged on each of them. Initialisers are positional, so the
// field order here has to match the rows of the table below.
struct RealFftColumn {
  int32_t column;
  int32_t (*create)(FftPlanRecord**, int32_t, int32_t, int32_t);
  int32_t (*sizes)(int32_t, int32_t, int32_t, int32_t*, int32_t*, int32_t*);
  int32_t (*build)(FftPlanRecord**, int32_t, int32_t, int32_t, uint8_t*, uint8_t*);
  int32_t (*workSize)(const FftPlanRecord*, int32_t*);
  // These four have one type, so two of them swapped in a table row would still compile and show
  // up only as wrong test results.
  RealTransformFn forward, inverse, forwardNyquistSecond, inverseNyquistSecond;
  void (*split)(float*, int32_t, const float*);
  void (*merge)(const float*, float*, int32_t, const float*);
  int32_t (*mulHalfSpectrum)(const float*, float*, int32_t);
};

// Row i holds column i, and the four-lane range below relies on column 0 coming first. Work sizes
// come in pairs: columns 0 and 1 use column 0's function, columns 2 and 3 use column 2's.
inline const RealFftColumn kRealFftColumns[] = {
    {0, column0::RealFft::RealFftCreate, column0::RealFft::RealFftPlanSizes, column0::RealFft::RealFftBuildPlan,
     column0::RealFftWorkSize, column0::RealFft::RealFftForward, column0::RealFft::RealFftInverse,
     column0::RealFft::RealFftForwardNyquistSecond, column0::RealFft::RealFftInverseNyquistSecond,
     column0::RealSpectrumKernels::RealSplitForward, column0::RealSpectrumKernels::RealMergeInverse, column0::RealSpectrumKernels::MulHalfSpectrum},
    {1, column1::RealFft::RealFftCreate, column1::RealFft::RealFftPlanSizes, column1::RealFft::RealFftBuildPlan,
     column0::RealFftWorkSize, column1::RealFft::RealFftForward, column1::RealFft::RealFftInverse,
     column1::RealFft::RealFftForwardNyquistSecond, column1::RealFft::RealFftInverseNyquistSecond,
     column1::RealSpectrumKernels::RealSplitForward, column1::RealSpectrumKernels::RealMergeInverse, column1::RealSpectrumKernels::MulHalfSpectrum},
    {2, column2::RealFft::RealFftCreate, column2::RealFft::RealFftPlanSizes, column2::RealFft::RealFftBuildPlan,
     column2::RealFftWorkSize, column2::RealFft::RealFftForward, column2::RealFft::RealFftInverse,
     column2::RealFft::RealFftForwardNyquistSecond, column2::RealFft::RealFftInverseNyquistSecond,
     column2::RealSpectrumKernels::RealSplitForward, column2::RealSpectrumKernels::RealMergeInverse, column2::RealSpectrumKernels::MulHalfSpectrum},
    {3, column3::RealFft::RealFftCreate, column3::RealFft::RealFftPlanSizes, column3::RealFft::RealFftBuildPlan,
     column2::RealFftWorkSize, column3::RealFft::RealFftForward, column3::RealFft::RealFftInverse,
     column3::RealFft::RealFftForwardNyquistSecond, column3::RealFft::RealFftInverseNyquistSecond,
     column3::RealSpectrumKernels::RealSplitForward, column3::RealSpectrumKernels::RealMergeInverse, column3::RealSpectrumKernels::MulHalfSpectrum},
};

// Columns 1 to 3, the four-lane builds.
inline const RealFftColumn* const kSimdRealColumnsBegin = kRealFftColumns + 1;
// One past the last row, as an iterator range expects. The 4 is the row count written out, so a
// row added to the table is left out of the range until this changes.
inline const RealFftColumn* const kSimdRealColumnsEnd = kRealFftColumns + 4;

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the struct as raw bytes.
inline void PrintTo(const RealFftColumn& c, std::ostream* os) { *os << "column " << c.column; }

// GoogleTest accepts only letters, digits and underscores in a parameter name, hence no space
// here, unlike in PrintTo. Column 2 gives "Column2".
inline std::string RealColumnName(const testing::TestParamInfo<RealFftColumn>& info) {
  return "Column" + std::to_string(info.param.column);
}

// A plan of one column, destroyed with the test.
using OwnedPlan = OwnedRecord<FftPlanRecord, column0::RealFftDestroy>;
