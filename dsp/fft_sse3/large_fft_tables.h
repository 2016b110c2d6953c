// The plan tables of the orders above a column's direct limit (columns 1 to
// 3): a four-step decomposition of N = 2^m points into N1 = 2^X rows of N2 =
// 2^b points (X = FourStepTable[m], b = m - X), the rows transformed whole
// (or split once more when b exceeds the direct limit), then the columns in
// strips of W = 2^(Z - X) neighbouring columns (Z = FourStepStripTable[m])
// by radix-R passes: R = 4 when exactly 2 or 4 of the level's bits remain,
// else 8.
//
// Layout from T (32-byte aligned): the SimdTwiddleRecord table of the
// innermost row order (twiddles, 8 2^k bytes), then one pass-twiddle region
// per level from the deepest outward (crossTwiddles[depth], 8 2^M bytes
// reserved, 8 (2^M - N2) used). A region's records (the SimdTwiddleRecord
// arrangement) run by strip s, then by pass, then by i < P (the product of
// the earlier passes' radices), then by group g of four columns; record
// (s, pass, i, g) holds w^(k j), w = exp(-2 pi i / L) (L the span after the
// pass), for j = i N2 + s W + 4g + l, l = 0..3.
#pragma once

#include <cstdint>

#include "dsp/core/fft_plan_record.h"
#include "dsp/fft_sse3/fft_column_traits.h"

template <typename Column>
struct LargeFftTables {
  // The bit-reversal table at plan->bitReverseTable (BitReverseIndexTable
  // below the column's blocked order, BlockedBitReverseTable from it), the
  // tables above, twiddles, crossTwiddles and workBytes (the largest of the
  // innermost row's 8 2^k, every level's strip 8 2^Z, and 65536 from the
  // blocked order). Returns the end of the depth-0 region.
  static uint8_t* BuildLargeFftTables(FftPlanRecord* plan, int32_t order, const float* sine,
                                      int32_t sineOrder, uint8_t* tables);
  // One level of order M at depth: its rows' tables, then its region.
  static uint8_t* BuildFourStepTables(FftPlanRecord* plan, int32_t order, const float* sine,
                                      int32_t sineOrder, int32_t depth, uint8_t* start);
};

extern template struct LargeFftTables<column1::Column>;
extern template struct LargeFftTables<column2::Column>;
extern template struct LargeFftTables<column3::Column>;

// The radix of the column pass that follows when `left` of a level's bits
// remain; the same rule in every column.
constexpr int32_t ColumnPassRadix(int32_t left) { return left == 2 || left == 4 ? 4 : 8; }
