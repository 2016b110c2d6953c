// Complex FFT plans of columns 1 to 3 on split arrays: the byte counts, the
// layout in given memory, and the allocating maker behind the columns'
// ComplexFftCreate. N = 2^order.
//
// Plan block (the FftPlanRecord header at its first 32-byte boundary, 136
// bytes, zeroed first; Q = ((N/4) 4 + 35) rounded down to a multiple of 32,
// the room of the bit-reversal table):
//   orders 0..3: 168 bytes, no tables (the small kernels run them);
//   orders 4..L (L = the column's direct limit, 16 or 17): the
//     BitReverseIndexTable at header + 136, then at the next 32-byte boundary
//     the SimdTwiddleRecord table (twiddles); ((8N + 39) & ~31) + Q + 192
//     bytes (9N + 256 from N = 32), workBytes 8N;
//   orders above L: the bit-reversal table at header + 136, then from the
//     first 32-byte boundary at or after header + 136 + Q the four-step
//     tables; LargeFftTableSize's plan bytes + Q + 192.
// Orders up to 10 take their sines from SineTable1024; larger ones compute
// the quarter wave of order m into an init scratch of Q + 32 bytes (plus the
// large-order scratch, which is 0), freed when the plan is built. The byte
// counts are computed in 64 bits; orders 28 to 30 exceed INT32_MAX and are
// refused with ErrNoMemory after the other checks.
#pragma once

#include <cstdint>

#include "dsp/core/fft_plan_record.h"
#include "dsp/fft_sse3/fft_column_traits.h"

template <typename Column>
struct SplitFftPlans {
  // Checks in order: ErrOrderRange (outside 0..30), ErrNullPointer (any
  // output), ErrScaleOption (not 1, 2, 4, 8), ErrNoMemory (a count beyond
  // INT32_MAX). workBufferBytes is workBytes + 32 (room for aligning a
  // caller's buffer), or 0. Outputs are written on success only.
  static int32_t SplitFftPlanSizes(int32_t order, int32_t scaleOption, int32_t hint,
                                   int32_t* planBytes, int32_t* scratchBytes,
                                   int32_t* workBufferBytes);
  // Lays a plan out from the first 32-byte boundary of memory, with scratch
  // for orders above 10. ErrNullPointer (out), ErrOrderRange, ErrNullPointer
  // (memory), ErrScaleOption (header zeroed, id 0), ErrNullPointer (scratch
  // needed and null). Sets id 5, owned 0; *out written on success only.
  static int32_t SplitFftBuildPlan(FftPlanRecord** out, int32_t order, int32_t scaleOption,
                                   int32_t hint, uint8_t* memory, uint8_t* scratch);
  // Sizes, allocates plan block and scratch, builds, frees the scratch;
  // owned 1. Every failure frees what was allocated and leaves *out alone.
  static int32_t SplitFftMakePlan(FftPlanRecord** out, int32_t order, int32_t scaleOption,
                                  int32_t hint);
  // Orders above the direct limit: the bytes of the four-step tables, of
  // their scratch (always 0) and of the work buffer. FourStepTableSize is
  // one level of it (no 65536-byte floor).
  static void LargeFftTableSize(int32_t order, int64_t* planBytes, int64_t* scratchBytes,
                                int64_t* workBytes);
  static void FourStepTableSize(int32_t order, int64_t* planBytes, int64_t* scratchBytes,
                                int64_t* workBytes);
  // Orders 11..30: the quarter wave of order m, N/4 + 1 floats, at
  // destination; returns the first 32-byte boundary at or after its end.
  static float* BuildSineTable(int32_t order, float* destination);
};

extern template struct SplitFftPlans<column1::Column>;
extern template struct SplitFftPlans<column2::Column>;
extern template struct SplitFftPlans<column3::Column>;
