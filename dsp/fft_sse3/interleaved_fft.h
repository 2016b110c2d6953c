// The interleaved FFT kernels of the four-lane columns (complex values as
// float pairs, real part first) on the column's stage plan; column 1 builds
// them here, columns 2 and 3 in their own files. Forward X[k] = sum x[j]
// exp(-2 pi i j k / n); the inverses use exp(+2 pi i j k / n) and read the
// same tables. Nothing scales and nothing is checked.
//
// FftFusedForward / FftFusedInverse: n = 2^m, 3 <= m <= the column's direct
// limit, natural order in and out, the bit reversal folded into the first
// radix-4 pass (the BitReverseIndexTable and SimdTwiddleRecord table of
// order m). Source and destination need float alignment only; the
// destination is the source or overlaps nothing. n = 8 runs in registers
// from the first load to the last store, reads no table and touches no work
// buffer (null is fine for what is not read). So does n = 16 in a column
// with kSixteenPointCode, reading only the twiddle table's one record. From
// the next length on, a destination 16-byte aligned and distinct from the
// source is the work area, so work is not touched; otherwise work (8n
// bytes, 16-byte aligned, overlapping neither) is.
//
// FftPassesForward / FftPassesInverse: n = 2^m, 6 <= m <= the direct limit,
// in place on data already in bit-reversed order (position p holding
// x[rev_m(p)]); only the SimdTwiddleRecord table. layout 1 leaves
// interleaved values, any other value n/4 SoaBlocks (block b holding
// X[4b .. 4b+3]), the form the large-order drivers' column passes take. A
// 16-byte aligned array is transformed in place without touching work;
// otherwise work (8n bytes, 16-byte aligned) carries the stages.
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

extern template struct InterleavedFft<column1::Column>;
extern template struct InterleavedFft<column2::Column>;
extern template struct InterleavedFft<column3::Column>;
