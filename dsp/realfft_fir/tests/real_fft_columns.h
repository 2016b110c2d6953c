// The real FFT operations of the four columns side by side, so that one test
// runs over every column.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "dsp/realfft_fir/real_fft.h"
#include "dsp/realfft_fir/real_spectrum_kernels.h"
#include "dsp/realfft_fir/tests/owned_record.h"

using RealTransformFn = int32_t (*)(const float*, float*, const FftPlanRecord*, uint8_t*);

struct RealFftColumn {
  int32_t column;
  int32_t (*create)(FftPlanRecord**, int32_t, int32_t, int32_t);
  int32_t (*sizes)(int32_t, int32_t, int32_t, int32_t*, int32_t*, int32_t*);
  int32_t (*build)(FftPlanRecord**, int32_t, int32_t, int32_t, uint8_t*, uint8_t*);
  int32_t (*workSize)(const FftPlanRecord*, int32_t*);
  RealTransformFn forward, inverse, forwardNyquistSecond, inverseNyquistSecond;
  void (*split)(float*, int32_t, const float*);
  void (*merge)(const float*, float*, int32_t, const float*);
  int32_t (*mulHalfSpectrum)(const float*, float*, int32_t);
};

inline const RealFftColumn kRealFftColumns[] = {
    {0, column0::RealFftCreate, column0::RealFftPlanSizes, column0::RealFftBuildPlan,
     column0::RealFftWorkSize, column0::RealFftForward, column0::RealFftInverse,
     column0::RealFftForwardNyquistSecond, column0::RealFftInverseNyquistSecond,
     column0::RealSplitForward, column0::RealMergeInverse, column0::MulHalfSpectrum},
    {1, column1::RealFftCreate, column1::RealFftPlanSizes, column1::RealFftBuildPlan,
     column0::RealFftWorkSize, column1::RealFftForward, column1::RealFftInverse,
     column1::RealFftForwardNyquistSecond, column1::RealFftInverseNyquistSecond,
     column1::RealSplitForward, column1::RealMergeInverse, column1::MulHalfSpectrum},
    {2, column2::RealFftCreate, column2::RealFftPlanSizes, column2::RealFftBuildPlan,
     column2::RealFftWorkSize, column2::RealFftForward, column2::RealFftInverse,
     column2::RealFftForwardNyquistSecond, column2::RealFftInverseNyquistSecond,
     column2::RealSplitForward, column2::RealMergeInverse, column2::MulHalfSpectrum},
    {3, column3::RealFftCreate, column3::RealFftPlanSizes, column3::RealFftBuildPlan,
     column2::RealFftWorkSize, column3::RealFftForward, column3::RealFftInverse,
     column3::RealFftForwardNyquistSecond, column3::RealFftInverseNyquistSecond,
     column3::RealSplitForward, column3::RealMergeInverse, column3::MulHalfSpectrum},
};

// Columns 1 to 3, whose larger orders wait for their FFT kernel services.
inline const RealFftColumn* const kSimdRealColumnsBegin = kRealFftColumns + 1;
inline const RealFftColumn* const kSimdRealColumnsEnd = kRealFftColumns + 4;

inline void PrintTo(const RealFftColumn& c, std::ostream* os) { *os << "column " << c.column; }

inline std::string RealColumnName(const testing::TestParamInfo<RealFftColumn>& info) {
  return "Column" + std::to_string(info.param.column);
}

// A plan of one column, destroyed with the test.
using OwnedPlan = OwnedRecord<FftPlanRecord, column0::RealFftDestroy>;
