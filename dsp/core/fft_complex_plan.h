// Complex FFT plans on split real/imaginary arrays: one aligned block holding
// the FftPlanRecord header and, behind it, the tables of the column that made
// it. A plan is run only by the transforms of that column.
//
// Byte counts of column 0 (N = 2^order):
//   orders 0..3   168 bytes, no tables (the fixed small kernels run them)
//   orders 4..10  ((8N + 39) & ~31) + ((N + 35) & ~31) + 192, no scratch
//   orders 11..27 LargeFftTableSize's counts plus the bit-reversal table,
//                 with an init scratch for the sine table and temporary area
// Orders 28..30 would need more than INT32_MAX bytes and are refused with
// ErrNoMemory after the argument checks, with nothing allocated.
#pragma once

#include <cstdint>

#include "dsp/core/fft_plan_record.h"

namespace column0 {

// Row 16, column 0. ErrNullPointer (out), then as SplitFftMakePlan; on success
// the plan has id 5 and is stored in *out, which is written on success only.
int32_t ComplexFftCreate(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint);

// Row 14, the same function in every column. ErrNullPointer; ErrTagMismatch
// for any id but 5 (the record is then left as it is); else id 0 and the block
// freed when the plan owns it.
int32_t ComplexFftDestroy(FftPlanRecord* plan);

// Byte counts of the plan block, of the init scratch (0: none) and of a
// caller's work buffer that lets every transform of the plan run without
// allocating (workBytes + 32, or 0). Checks in this order: ErrOrderRange
// (outside 0..30), ErrNullPointer, ErrScaleOption, ErrNoMemory (a count
// beyond INT32_MAX). The outputs are written on success only; hint is unused.
int32_t SplitFftPlanSizes(int32_t order, int32_t scaleOption, int32_t hint, int32_t* planBytes,
                          int32_t* scratchBytes, int32_t* workBufferBytes);

// Lays a plan out from the first 32-byte boundary of memory (planBytes of
// SplitFftPlanSizes), with scratch (scratchBytes, from its first boundary) for
// orders above 10; stores the header in *out. Leaves owned 0 and id 0.
// ErrNullPointer (out), ErrOrderRange, ErrNullPointer (memory), ErrScaleOption
// (header left zeroed), ErrNullPointer (scratch needed and null).
int32_t SplitFftBuildPlan(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint,
                          uint8_t* memory, uint8_t* scratch);

// Allocates, builds and marks owned. ErrNullPointer (out), the sizing
// statuses, ErrNoMemory with everything freed again.
int32_t SplitFftMakePlan(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint);

}  // namespace column0
