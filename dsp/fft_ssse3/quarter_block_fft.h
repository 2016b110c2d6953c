// The quarter-block FFT kernels of columns 2 and 3: from 8n complex values
// x, the n-point transforms of the four sub-sequences z_t[l] = x[8l + t]
// (t = 0..3, l = 0..n-1), as four consecutive blocks of n/4 SoaBlocks each
// (block t, SoaBlock j holding Z_t[4j .. 4j+3] in natural order). Called
// again with the source advanced by four values and the destination by four
// blocks, they give t = 4..7: the eight sub-transforms of a decimation by
// eight, which FinalRadix8 (final_radix8.h) combines into the 8n-point
// transform.
//
// Forward: Z_t[k] = sum z_t[l] exp(-2 pi i l k / n); inverse: exp(+2 pi i l k
// / n). Neither scales. n = 2^m, 6 <= m <= 17, with the column-2/3
// SimdTwiddleRecord table and BitReverseIndexTable of order m (a plan of
// order m holds them), read again for every block; the inverse reads the
// same tables. Nothing is checked.
//
// Interleaved kernels: the source needs float alignment only; the
// destination is the source or overlaps nothing. A destination 16-byte
// aligned and distinct from the source is the work area itself (work is
// not touched); otherwise the stages run in work (32n bytes, 16-byte
// aligned) and the last one of each block writes the destination.
// Split kernels: the source arrays need float alignment only; the
// destination is 16-byte aligned, overlaps neither array and is the work
// area.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

template <typename Column>
struct QuarterBlockFft {
  static void QuarterBlockFftForward(const float* source, float* destination, uint64_t n,
                                     const float* twiddles, const int32_t* bitReverseTable,
                                     float* work);
  static void QuarterBlockFftInverse(const float* source, float* destination, uint64_t n,
                                     const float* twiddles, const int32_t* bitReverseTable,
                                     float* work);
  static void SplitQuarterBlockFftForward(const float* sourceRe, const float* sourceIm,
                                          float* destination, uint64_t n, const float* twiddles,
                                          const int32_t* bitReverseTable);
  static void SplitQuarterBlockFftInverse(const float* sourceRe, const float* sourceIm,
                                          float* destination, uint64_t n, const float* twiddles,
                                          const int32_t* bitReverseTable);
};

extern template struct QuarterBlockFft<column2::Column>;
extern template struct QuarterBlockFft<column3::Column>;
