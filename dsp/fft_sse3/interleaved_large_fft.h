// The large-order drivers of the four-lane columns on interleaved complex
// data (the half-length transforms of the real FFT above the column's
// direct limit; column 1 builds them here for m = 17 .. 29, columns 2 and 3
// in their own files for m = 18 .. 29): N = 2^m points
// by the four-step decomposition of the plan's large-order tables. The
// source is bit-reversed into the destination, the rows are transformed
// (FftPassesForward / FftPassesInverse with the SoaBlock result, or one
// level deeper above the direct limit) and scaled right after their
// innermost transform when the plan's scaleForward (inverse: scaleInverse)
// is set, then the columns strip by strip through the work buffer; only
// depth 0 writes interleaved values back. Forward X[k] = sum x[j] exp(-2 pi
// i j k / N), inverse with exp(+2 pi i j k / N), from the same tables. The
// destination is the source or overlaps nothing; neither overlaps the work
// buffer (workBytes bytes, 32-byte aligned). Float alignment suffices.
// Nothing is checked. Byte counts are 64-bit; copies beyond what one
// CopyBytesChecked call takes are made in pieces.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"
#include "dsp/core/fft_plan_record.h"

template <typename Column>
struct InterleavedLargeFft {
  static void LargeFftForward(const FftPlanRecord* plan, const float* source, float* destination,
                              int32_t order, float* work);
  static void LargeFftInverse(const FftPlanRecord* plan, const float* source, float* destination,
                              int32_t order, float* work);
  // One level of order M at depth >= 1 on rows already in bit-reversed
  // order, in place; the result stays in SoaBlocks.
  static void FourStepFftForward(const FftPlanRecord* plan, float* data, int32_t order,
                                 int32_t depth, float* work);
  static void FourStepFftInverse(const FftPlanRecord* plan, float* data, int32_t order,
                                 int32_t depth, float* work);
};

extern template struct InterleavedLargeFft<column1::Column>;
extern template struct InterleavedLargeFft<column2::Column>;
extern template struct InterleavedLargeFft<column3::Column>;
