// Real-input FFT of N = 2^order points (order 0..30) on a real plan, an
// FftPlanRecord with id 6: a complex transform of M = N/2 points on the
// samples taken in pairs, followed (forward) or preceded (inverse) by the
// split step that separates the spectra of the even and odd samples.
//
// Forward X[k] = sum x[n] exp(-2 pi i n k / N), k = 0..N/2; inverse x[n] =
// sum X[k] exp(+2 pi i n k / N) over all N bins (the upper half conjugate),
// without 1/N. The plan's scale option then multiplies the forward result by
// scaleFactor when scaleForward is set and the inverse result when
// scaleInverse is set: with FftScaleNone a round trip returns N x, with
// FftScaleInverse or FftScaleSqrt x itself.
//
// A half spectrum is N floats in one of two layouts:
//   HalfSpectrumNyquistLast    R0, R1, I1, ..., R(N/2-1), I(N/2-1), R(N/2)
//   HalfSpectrumNyquistSecond  R0, R(N/2), R1, I1, ..., R(N/2-1), I(N/2-1)
// (for N = 1 both are [R0], for N = 2 both [R0, R1]).
//
// Every operation exists once per dispatch column. A plan is laid out for the
// column whose RealFftCreate made it and is run only by that column's
// transforms. Columns 1 to 3 run orders 0..3 on their small kernels and
// larger ones on their own FFT kernels. Every column refuses orders whose
// complex part would exceed 2^27 points (orders 29 and 30) with ErrNoMemory.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"
#include "dsp/core/fft_plan_record.h"

// One template over the column (columnN::RealFft), instantiated by each
// column's file: real_fft.cpp (column 0), real_fft_sse3.cpp (column 1),
// real_fft_ssse3.cpp (columns 2 and 3).
template <typename Column>
struct ColumnRealFft {
  // Row 12. ErrNullPointer (out), then the sizing statuses in their order
  // (ErrOrderRange, ErrScaleOption, ErrNoMemory for a byte count beyond the
  // int32 range: orders 28 to 30 in column 0), then ErrNoMemory when the plan
  // block or the init scratch cannot be allocated, with nothing left allocated.
  // *out is written on success only; the plan then has owned 1.
  static int32_t RealFftCreate(FftPlanRecord** out, int32_t order, int32_t scaleOption,
                               int32_t hint);

  // Byte counts of the plan block, of the init scratch (0: none) and of a work
  // buffer that lets every transform run without allocating (the work count
  // includes the 32 bytes of alignment slack; 0: none). Counted in 64 bits.
  // ErrOrderRange, ErrNullPointer (any out), ErrScaleOption, ErrNoMemory (a count
  // beyond INT32_MAX); the outputs are written on success only; hint is unused.
  static int32_t RealFftPlanSizes(int32_t order, int32_t scaleOption, int32_t hint,
                                  int32_t* planBytes, int32_t* scratchBytes, int32_t* workBytes);

  // Lays a plan out from the first 32-byte boundary of memory (planBytes of
  // RealFftPlanSizes), with scratch (scratchBytes, used from its first boundary)
  // for orders above 10, and stores its address in *out; owned stays 0. Checks
  // come before any write: ErrNullPointer (out), ErrOrderRange, ErrNullPointer
  // (memory), ErrScaleOption, ErrNullPointer (scratch needed and null),
  // ErrNoMemory (the order's byte counts leave the int32 range).
  static int32_t RealFftBuildPlan(FftPlanRecord** out, int32_t order, int32_t scaleOption,
                                  int32_t hint, uint8_t* memory, uint8_t* scratch);

  // Rows 10 and 11: HalfSpectrumNyquistLast. Checks: plan null, id not 6, src
  // or dst null, then ErrNoMemory when the plan needs a work buffer, none is
  // given and none can be allocated; nothing is written on failure. src and dst
  // are the same array or do not overlap; the inverse leaves a distinct src
  // unchanged. work: null (the transform allocates and frees workBytes when it
  // needs them) or a caller buffer of RealFftWorkSize bytes, used from its first
  // 32-byte boundary; ignored when workBytes is 0.
  static int32_t RealFftForward(const float* src, float* dst, const FftPlanRecord* plan,
                                uint8_t* work);
  static int32_t RealFftInverse(const float* src, float* dst, const FftPlanRecord* plan,
                                uint8_t* work);

  // The same in HalfSpectrumNyquistSecond, the layout the FIR filter uses.
  static int32_t RealFftForwardNyquistSecond(const float* src, float* dst,
                                             const FftPlanRecord* plan, uint8_t* work);
  static int32_t RealFftInverseNyquistSecond(const float* src, float* dst,
                                             const FftPlanRecord* plan, uint8_t* work);
};

extern template struct ColumnRealFft<column0::Column>;
extern template struct ColumnRealFft<column1::Column>;
extern template struct ColumnRealFft<column2::Column>;
extern template struct ColumnRealFft<column3::Column>;

namespace column0 {

using RealFft = ColumnRealFft<Column>;

// Row 13, the same function in every column. ErrNullPointer; ErrTagMismatch
// for any id but 6 (the record is left as it is); else id 0, and the block is
// freed when the plan owns it (a plan in caller memory is only marked).
int32_t RealFftDestroy(FftPlanRecord* plan);

// The work buffer a caller must hand a transform of the plan so that it never
// allocates: workBytes + 32 when workBytes > 0, else 0. ErrNullPointer (plan
// or out), ErrTagMismatch (id not 6). Serves columns 0 and 1.
int32_t RealFftWorkSize(const FftPlanRecord* plan, int32_t* bytes);

}  // namespace column0

namespace column1 {
using RealFft = ColumnRealFft<Column>;
}  // namespace column1

// RealFftWorkSize here serves columns 2 and 3.
namespace column2 {
using RealFft = ColumnRealFft<Column>;
int32_t RealFftWorkSize(const FftPlanRecord* plan, int32_t* bytes);
}  // namespace column2

namespace column3 {
using RealFft = ColumnRealFft<Column>;
}  // namespace column3
