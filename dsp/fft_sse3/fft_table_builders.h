// The plan-table builders of columns 1 to 3: bit-reversal tables and the
// four-lane twiddle records of the split and interleaved kernels. Column 1
// has its own build; one build serves columns 2 and 3
// (FftColumnTraits<Column>::TableColumn names it). The builders check
// nothing; each writes from the address it is given and returns where the
// next table may begin.
//
// BitReverseIndexTable of order a (N = 2^a elements, a >= 2): N/4 + 1 int32,
// entry i = 2 rev_(a-2)(i) for i < N/4, closing entry N/4 = 0. So for
// i < N/16 entry i = 8 rev_(a-4)(i), entry 2j = 2 rev_(a-3)(j) and entry 4j =
// 2 rev_(a-4)(j). Readers stop at the closing 0 and never read past it.
//
// BlockedBitReverseTable of order a (a >= 12), half tile order b (6: 64 x 64
// tiles): 2^(a-2b) tile entries 2^b rev_(a-2b)(i), the first column of tile
// i's partner tile, followed with no gap by the BitReversePairTable of order
// 2b (the element pairs inside one tile).
//
// SimdTwiddleRecord table of order m (N = 2^m, m >= 4; empty for m <= 3):
// decimation in time, the first stage radix 4 on span 4 without twiddles;
// every later stage of radix R (the column's StageRadix) combining R
// sub-transforms of span s into one of span E = R s has s/4 records, record
// c holding for k = 1 .. R-1 one pair of four-float vectors, cos(2 pi k j /
// E) then -sin(2 pi k j / E) for j = 4c .. 4c+3 (96 bytes for radix 4, 224 for
// radix 8). Stages follow in increasing span without gaps: 8N - 32 bytes in
// an 8N-byte region starting on a 32-byte boundary.
#pragma once

#include <cstdint>

#include "dsp/fft_sse3/fft_column_traits.h"

template <typename Column>
struct FftTableBuilders {
  // Returns the first 32-byte boundary at or after the closing entry; for
  // a < 2 writes nothing and returns table.
  static int32_t* BuildBitReverseIndex(int32_t a, int32_t* table);
  // a = 12 .. 30, b = 6. Returns the first 32-byte boundary at or after the
  // whole table.
  static int32_t* BuildBlockedBitReverseTable(int32_t a, int32_t b, int32_t* table);
  // sine: a quarter-wave table of sineOrder >= m (T/4 + 1 floats sin(2 pi k /
  // T), T = 2^sineOrder), read with a stride; destination 32-byte aligned.
  // Returns destination + 8N bytes, or destination itself for N <= 8.
  static float* BuildSimdTwiddles(int32_t m, const float* sine, int32_t sineOrder,
                                  float* destination);
};

extern template struct FftTableBuilders<column1::Column>;
extern template struct FftTableBuilders<column2::Column>;

// The builders a column uses.
template <typename Column>
using ColumnTableBuilders = FftTableBuilders<typename FftColumnTraits<Column>::TableColumn>;
