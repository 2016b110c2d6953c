// The definitions of InterleavedFft, included only by the column files.
#pragma once

#include <pmmintrin.h>

#include "dsp/core/byte_access.h"
#include "dsp/fft_sse3/eight_point.h"
#include "dsp/fft_sse3/fft_column_traits.h"
#include "dsp/fft_sse3/interleaved_fft.h"
#include "dsp/fft_sse3/simd_fft_constants.h"
#include "dsp/fft_sse3/soa_outputs.h"
#include "dsp/fft_sse3/soa_stage_plan.h"
#include "dsp/fft_sse3/soa_stages.h"

namespace {

// Values j and j + 1 from two 8-byte loads (any float alignment).
inline __m128 LoadValuePair(const float* value) {
  const __m128 low = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(value));
  return _mm_loadh_pi(low, reinterpret_cast<const __m64*>(value + 2));
}

// Four values as interleaved pairs, written with 8-byte stores.
inline void StoreValues(float* values, Soa v) {
  const __m128 low = _mm_unpacklo_ps(v.re, v.im), high = _mm_unpackhi_ps(v.re, v.im);
  _mm_storel_pi(reinterpret_cast<__m64*>(values), low);
  _mm_storeh_pi(reinterpret_cast<__m64*>(values + 2), low);
  _mm_storel_pi(reinterpret_cast<__m64*>(values + 4), high);
  _mm_storeh_pi(reinterpret_cast<__m64*>(values + 6), high);
}

// Two vectors of interleaved pairs (a0, a1) and (b0, b1) as one Soa with
// lanes a0, a1, b0, b1.
inline Soa Deinterleaved(__m128 a, __m128 b) {
  return {_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)), _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))};
}

// Lanes and vectors exchanged: lane l of y[u] becomes lane u of y[l].
inline void Transposed(Soa y[4]) {
  _MM_TRANSPOSE4_PS(y[0].re, y[1].re, y[2].re, y[3].re);
  _MM_TRANSPOSE4_PS(y[0].im, y[1].im, y[2].im, y[3].im);
}

// n = 8 in registers: all 16 floats are read before anything is written.
template <typename Column, bool Forward>
void EightValues(const float* source, float* destination) {
  const __m128 z[4] = {LoadValuePair(source), LoadValuePair(source + 4), LoadValuePair(source + 8),
                       LoadValuePair(source + 12)};
  Soa low, high;
  EightPointCore<Column, Forward>(z, low, high);
  StoreValues(destination, low);
  StoreValues(destination + 8, high);
}

// n = 16 in registers, no bit-reversal table: F_p, the 4-point transform of
// x[p + 4u] (u = 0..3), is twiddled by w^(p j) (pair p of the one radix-4
// record, w = exp(-2 pi i / 16)), and the 4-point transforms over p give
// X[j + 4v].
template <typename Column, bool Forward>
void SixteenValues(const float* source, float* destination, const float* record) {
  Soa y[4];
  for (int32_t u = 0; u < 4; ++u) {
    y[u] = Deinterleaved(LoadValuePair(source + 8 * u), LoadValuePair(source + 8 * u + 4));
  }
  Butterfly4<Forward>(y);  // y[j], lane p: F_p[j]
  Transposed(y);           // y[p], lane j: F_p[j]
  for (int32_t p = 1; p < 4; ++p) y[p] = Twiddled<Forward>(y[p], LoadBlock(record + 8 * (p - 1)));
  Butterfly4<Forward>(y);  // y[v], lane j: X[j + 4v]
  for (int32_t v = 0; v < 4; ++v) StoreValues(destination + 8 * v, y[v]);
}

// The fused first pass, source to work area: turn t takes the groups g = 2t
// and 2t + 1, group g the values r_g, r_g + 1 (r_g = table entry 2g, 0 for
// g = 0) of each quarter as one 16-byte piece; the 4-point transform of value
// r_g becomes SoaBlock g, that of r_g + 1 SoaBlock g + n/8 (rev_(m-2) of r_g
// and r_g + 1). Entries 4t + 2 and 4t + 4 are read in turn t; the closing 0
// ends the pass.
template <typename Column, bool Forward, bool Aligned>
void InterleavedFirstPass(const float* x, int64_t n, const int32_t* table, float* area) {
  const int64_t quarter = 2 * (n / 4);  // floats
  const int64_t half = n;               // floats between blocks g and g + n/8
  int64_t first = 0;
  for (int64_t t = 0;; ++t) {
    const int64_t second = 2 * int64_t{table[4 * t + 2]};
    Soa y[4];
    for (int32_t u = 0; u < 4; ++u) {
      y[u] = Deinterleaved(LoadFloats<Aligned>(x + first + u * quarter),
                           LoadFloats<Aligned>(x + second + u * quarter));
    }
    Butterfly4<Forward>(y);
    Transposed(y);  // y[l]: the transform of lane l's value
    float* block = area + 16 * t;
    StoreBlock(block, y[0]);
    StoreBlock(block + half, y[1]);
    StoreBlock(block + 8, y[2]);
    StoreBlock(block + 8 + half, y[3]);
    const int32_t next = table[4 * t + 4];
    if (next == 0) break;
    first = 2 * int64_t{next};
  }
}

// The first stage of the passes, data to work area: two runs of four values
// (positions 4q .. 4q + 7) per turn, read with 8-byte loads before anything
// is written; run q holds residues 0, 2, 1, 3 of span 4 and becomes SoaBlock
// q. The vectors hold value k of both runs, so that one transposition puts
// the results into the two blocks.
template <typename Column, bool Forward>
void InterleavedPassesFirstStage(const float* x, int64_t n, float* area) {
  using K = SimdFftConstants<Column>;
  const __m128 sign = _mm_load_ps(K::SignLanes02);
  for (int64_t q = 0; q < n / 4; q += 2) {
    const float* in = x + 8 * q;
    __m128 p[4];
    for (int32_t k = 0; k < 4; ++k) {
      const __m128 low = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(in + 2 * k));
      p[k] = _mm_loadh_pi(low, reinterpret_cast<const __m64*>(in + 8 + 2 * k));
    }
    const __m128 s01 = _mm_add_ps(p[0], p[1]), d01 = _mm_sub_ps(p[0], p[1]);
    const __m128 s23 = _mm_add_ps(p[2], p[3]), d23 = _mm_sub_ps(p[2], p[3]);
    // i (p2 - p3): parts exchanged, the new real parts negated.
    const __m128 rotated = _mm_xor_ps(_mm_shuffle_ps(d23, d23, _MM_SHUFFLE(2, 3, 0, 1)), sign);
    __m128 z0 = _mm_add_ps(s01, s23), z2 = _mm_sub_ps(s01, s23);
    __m128 z1 = Forward ? _mm_sub_ps(d01, rotated) : _mm_add_ps(d01, rotated);
    __m128 z3 = Forward ? _mm_add_ps(d01, rotated) : _mm_sub_ps(d01, rotated);
    _MM_TRANSPOSE4_PS(z0, z1, z2, z3);  // real and imaginary parts of block q, then of q + 1
    StoreBlock(area + 8 * q, {z0, z1});
    StoreBlock(area + 8 * q + 8, {z2, z3});
  }
}

template <typename Column, bool Forward, typename Out>
void Stages(float* area, int64_t n, const float* twiddles, const Out& out) {
  const LastStage last = RunMiddleStages<Column, Forward>(area, n, twiddles);
  RunLastStage<Column, Forward>(area, n, last, out);
}

// The stages after the first, the last one into the interleaved values of
// the destination.
template <typename Column, bool Forward>
void StagesToValues(float* area, int64_t n, const float* twiddles, float* destination) {
  if (IsAligned(destination, 16)) {
    Stages<Column, Forward>(area, n, twiddles, ToInterleaved<true>{destination});
  } else {
    Stages<Column, Forward>(area, n, twiddles, ToInterleaved<false>{destination});
  }
}

template <typename Column, bool Forward>
void Fused(const float* source, float* destination, uint64_t count, const float* twiddles,
           const int32_t* table, float* work) {
  const int64_t n = static_cast<int64_t>(count);
  if (n == 8) return EightValues<Column, Forward>(source, destination);
  if (n == 16 && FftColumnTraits<Column>::kSixteenPointCode) {
    return SixteenValues<Column, Forward>(source, destination, twiddles);
  }
  // Work area: the destination when it is a separate, 16-byte aligned array.
  float* area = destination != source && IsAligned(destination, 16) ? destination : work;
  if (IsAligned(source, 16)) {
    InterleavedFirstPass<Column, Forward, true>(source, n, table, area);
  } else {
    InterleavedFirstPass<Column, Forward, false>(source, n, table, area);
  }
  StagesToValues<Column, Forward>(area, n, twiddles, destination);
}

template <typename Column, bool Forward>
void Passes(float* data, uint64_t count, const float* twiddles, float* work, int32_t layout) {
  const int64_t n = static_cast<int64_t>(count);
  const bool aligned = IsAligned(data, 16);
  float* area = aligned ? data : work;
  InterleavedPassesFirstStage<Column, Forward>(data, n, area);
  if (layout == 1) {
    StagesToValues<Column, Forward>(area, n, twiddles, data);
  } else if (aligned) {
    Stages<Column, Forward>(area, n, twiddles, ToBlocks<true>{data});
  } else {
    Stages<Column, Forward>(area, n, twiddles, ToBlocks<false>{data});
  }
}

}  // namespace

template <typename Column>
void InterleavedFft<Column>::FftFusedForward(const float* source, float* destination, uint64_t n,
                                             const float* twiddles, const int32_t* bitReverseTable,
                                             float* work) {
  Fused<Column, true>(source, destination, n, twiddles, bitReverseTable, work);
}

template <typename Column>
void InterleavedFft<Column>::FftFusedInverse(const float* source, float* destination, uint64_t n,
                                             const float* twiddles, const int32_t* bitReverseTable,
                                             float* work) {
  Fused<Column, false>(source, destination, n, twiddles, bitReverseTable, work);
}

template <typename Column>
void InterleavedFft<Column>::FftPassesForward(float* data, uint64_t n, const float* twiddles,
                                              float* work, int32_t layout) {
  Passes<Column, true>(data, n, twiddles, work, layout);
}

template <typename Column>
void InterleavedFft<Column>::FftPassesInverse(float* data, uint64_t n, const float* twiddles,
                                              float* work, int32_t layout) {
  Passes<Column, false>(data, n, twiddles, work, layout);
}
