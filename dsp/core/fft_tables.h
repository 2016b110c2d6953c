// The tables of column-0 FFT plans and the routines that fill them.
//
// Every twiddle is a copy, or a negation written as 0 - x (so a zero stays
// +0), of an entry of one quarter-wave sine table: SineTable1024 for orders up
// to 10, the plan's own table above, so all tables of a plan agree bit for bit.
// Every builder writes at the address it is given and returns the first
// 32-byte boundary at or after what it wrote, where the next table begins.
// The builders check nothing: callers validate the order and size the memory
// with LargeFftTableSize / SplitFftPlanSizes.
#pragma once

#include <cstdint>

#include "dsp/core/fft_plan_record.h"

namespace column0 {

// Quarter wave of order 10: entry k = sin(2 pi k / 1024) rounded from double,
// k = 0..256; entry 256 is exactly 1.0.
inline constexpr int32_t SineTable1024Order = 10;
extern const float SineTable1024[257];

// Per order 0..30: log2 of the row count of the four-step decomposition, 0
// where the order runs as 1024-point blocks and radix-2 combines (orders 11,
// 12) or needs no decomposition (orders up to 10).
extern const int32_t FourStepTable[31];

// The quarter-wave table of 2^order points: 2^order / 4 + 1 floats
// sin(2 pi k / 2^order). Up to order 10 a strided copy of SineTable1024;
// above, sines up to N/8 and cosines of the complement beyond, in double.
float* BuildSineTable(int32_t order, float* destination);

// Radix4Twiddles for 2^order points from a sine source of order
// sineOrder >= order: entries l = 0..N/4 of six floats, w^l, w^2l, w^3l as
// (cos, -sin) pairs, w = exp(-2 pi i / N).
float* BuildRadix4Twiddles(int32_t order, const float* sine, int32_t sineOrder, float* destination);

// The BitReversePairTable for 2^order points (order >= 2): N/4 + 1 entries,
// the pairs 4k, 4r(k) with k < r(k), a 0 for group 0, the self-reversed 4k
// stored from the back, and a final 0. Orders 0 and 1 write nothing.
int32_t* BuildBitReversePairs(int32_t order, int32_t* destination);

// Real plans: N/4 pairs (0.5 cos t, 0.5 - 0.5 sin t), t = 2 pi i / N; one
// entry is reserved when N <= 4.
float* BuildRealSplitTwiddles(int32_t order, const float* sine, int32_t sineOrder,
                              float* destination);
// Real plans: N/4 pairs (cos t, -sin t); the same reservation.
float* BuildQuarterTwiddles(int32_t order, const float* sine, int32_t sineOrder,
                            float* destination);

// Byte counts of the tables of a plan of order 11..30 (after its header and
// bit-reversal table), of the temporary area its building needs, and of the
// work buffer one transform needs. Counted in 64 bits: from order 28 on the
// counts leave the int32 range, which the plan sizing refuses.
void LargeFftTableSize(int32_t order, int64_t* planBytes, int64_t* scratchBytes,
                       int64_t* workBytes);
// One four-step level of LargeFftTableSize (FourStepTable[order] != 0).
void FourStepTableSize(int32_t order, int32_t depth, int64_t* planBytes, int64_t* scratchBytes,
                       int64_t* workBytes);

// Lays out every table of a plan of order 11..30 from destination on: the
// plan's bitReverseTable (already placed by the caller), the innermost
// twiddles, then per level outward the column Radix4Twiddles and the
// FourColumnTwiddles. Sets twiddles, combineTwiddles, columnTwiddles,
// crossTwiddles and workBytes. temporary: the scratch behind the sine table.
uint8_t* BuildLargeFftTables(FftPlanRecord* plan, int32_t order, const float* sine,
                             int32_t sineOrder, uint8_t* destination, uint8_t* temporary);
uint8_t* BuildFourStepTables(FftPlanRecord* plan, int32_t order, const float* sine,
                             int32_t sineOrder, int32_t depth, uint8_t* destination,
                             uint8_t* temporary);

}  // namespace column0
