// The interleaved FFT kernels of columns 2 and 3 (complex values as float
// pairs, real part first), on the column-2/3 stage plan: radix 4 first, then
// radix 8 only. Forward X[k] = sum x[j] exp(-2 pi i j k / n); the inverses
// use exp(+2 pi i j k / n) and read the same tables. Nothing scales and
// nothing is checked.
//
// FftFusedForward / FftFusedInverse: n = 8 or 2^m, 4 <= m <= 17, natural
// order in and out, the bit reversal folded into the first radix-4 pass
// (the BitReverseIndexTable and SimdTwiddleRecord table of order m). The
// source needs float alignment only; the destination is the source or
// overlaps nothing. A destination 16-byte aligned and distinct from the
// source is the work area, so work is not touched; otherwise work (8n
// bytes, 16-byte aligned) is. n = 8 runs in registers and reads neither
// table nor work (null is fine).
//
// FftPassesForward / FftPassesInverse: n = 2^m, 6 <= m <= 17, in place on
// data already in bit-reversed order (position p holding x[rev_m(p)]);
// only the SimdTwiddleRecord table. layout 1 leaves interleaved values,
// any other value n/4 SoaBlocks (block b holding X[4b .. 4b+3]). A 16-byte
// aligned array is transformed in place without touching work; otherwise
// work (8n bytes, 16-byte aligned) carries the stages.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

template <typename Column>
struct InterleavedFft {
  static void FftFusedForward(const float* source, float* destination, uint64_t n,
                              const float* twiddles, const int32_t* bitReverseTable, float* work);
  static void FftFusedInverse(const float* source, float* destination, uint64_t n,
                              const float* twiddles, const int32_t* bitReverseTable, float* work);
  static void FftPassesForward(float* data, uint64_t n, const float* twiddles, float* work,
                               int32_t layout);
  static void FftPassesInverse(float* data, uint64_t n, const float* twiddles, float* work,
                               int32_t layout);
};

extern template struct InterleavedFft<column2::Column>;
extern template struct InterleavedFft<column3::Column>;
