// The definitions of SplitFusedFft, included only by the column files.
#pragma once

#include <pmmintrin.h>

#include <bit>
#include <cstdint>

#include "dsp/core/byte_access.h"
#include "dsp/fft_sse3/eight_point.h"
#include "dsp/fft_sse3/fft_column_traits.h"
#include "dsp/fft_sse3/simd_fft_constants.h"
#include "dsp/fft_sse3/soa_outputs.h"
#include "dsp/fft_sse3/soa_pass_kernels.h"
#include "dsp/fft_sse3/soa_stage_plan.h"
#include "dsp/fft_sse3/soa_stages.h"
#include "dsp/fft_sse3/split_fft_fused.h"

namespace {

// The fused first pass: bit reversal and the untwiddled radix-4 stage from
// the source into the work buffer. Iteration k takes the 16 elements
// p + j + u n/4 (j, u = 0..3) with p = 4 rev_(m-4)(k), twice the table's
// entry 4k, and ends at the closing 0 of the table; lane j's 4-point DFT
// becomes work block rev_2(j) (n/16) + k, sub-transform rev_(m-2) of its
// residue.
template <bool Forward, bool Aligned>
void FusedFirstPass(const float* srcRe, const float* srcIm, int64_t n, const int32_t* table,
                    float* work) {
  const int64_t quarter = n / 4;
  const int64_t blockStep = 2 * (n / 16) * 4;  // floats between the lanes' destinations
  const int32_t* entry = table + 4;
  int64_t p = 0;
  for (int64_t k = 0;; ++k) {
    const float* re = srcRe + p;
    const float* im = srcIm + p;
    Soa t[4] = {{LoadFloats<Aligned>(re), LoadFloats<Aligned>(im)},
                {LoadFloats<Aligned>(re + quarter), LoadFloats<Aligned>(im + quarter)},
                {LoadFloats<Aligned>(re + 2 * quarter), LoadFloats<Aligned>(im + 2 * quarter)},
                {LoadFloats<Aligned>(re + 3 * quarter), LoadFloats<Aligned>(im + 3 * quarter)}};
    Butterfly4<Forward>(t);
    __m128 r0 = t[0].re, r1 = t[1].re, r2 = t[2].re, r3 = t[3].re;
    __m128 i0 = t[0].im, i1 = t[1].im, i2 = t[2].im, i3 = t[3].im;
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _MM_TRANSPOSE4_PS(i0, i1, i2, i3);
    // Lanes 0, 1, 2, 3 to the quarters rev_2(j) = 0, 2, 1, 3.
    float* block = work + 8 * k;
    StoreBlock(block, {r0, i0});
    StoreBlock(block + 2 * blockStep, {r1, i1});
    StoreBlock(block + blockStep, {r2, i2});
    StoreBlock(block + 3 * blockStep, {r3, i3});
    const int32_t next = *entry;
    entry += 4;
    if (next == 0) break;
    p = 2 * int64_t{next};
  }
}

// Two floats of each of x_k, x_(k+1) as one interleaved vector (re, im, re,
// im), from 8-byte loads.
inline __m128 LoadPair(const float* re, const float* im) {
  const __m128 r = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(re));
  const __m128 i = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(im));
  return _mm_unpacklo_ps(r, i);
}

// The 8-point transform of split arrays, source to destination directly:
// all 16 floats are read (eight bytes at a time) before anything is written.
template <typename Column, bool Forward>
void EightPoint(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm) {
  const __m128 z[4] = {LoadPair(srcRe, srcIm), LoadPair(srcRe + 2, srcIm + 2),
                       LoadPair(srcRe + 4, srcIm + 4), LoadPair(srcRe + 6, srcIm + 6)};
  Soa low, high;
  EightPointCore<Column, Forward>(z, low, high);
  _mm_storel_pi(reinterpret_cast<__m64*>(dstRe), low.re);
  _mm_storeh_pi(reinterpret_cast<__m64*>(dstRe + 2), low.re);
  _mm_storel_pi(reinterpret_cast<__m64*>(dstRe + 4), high.re);
  _mm_storeh_pi(reinterpret_cast<__m64*>(dstRe + 6), high.re);
  _mm_storel_pi(reinterpret_cast<__m64*>(dstIm), low.im);
  _mm_storeh_pi(reinterpret_cast<__m64*>(dstIm + 2), low.im);
  _mm_storel_pi(reinterpret_cast<__m64*>(dstIm + 4), high.im);
  _mm_storeh_pi(reinterpret_cast<__m64*>(dstIm + 6), high.im);
}

template <typename Column, bool Forward>
void RunStages(float* work, int64_t n, const float* twiddles, float* dstRe, float* dstIm) {
  const LastStage last = RunMiddleStages<Column, Forward>(work, n, twiddles);
  if (IsAligned(dstRe, 16) && IsAligned(dstIm, 16)) {
    RunLastStage<Column, Forward>(work, n, last, ToArrays<true>{dstRe, dstIm});
  } else {
    RunLastStage<Column, Forward>(work, n, last, ToArrays<false>{dstRe, dstIm});
  }
}

template <typename Column, bool Forward>
void SplitFused(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm, int32_t n,
                const float* twiddles, const int32_t* table, float* work) {
  if (n == 8) {
    EightPoint<Column, Forward>(srcRe, srcIm, dstRe, dstIm);
    return;
  }
  if (IsAligned(srcRe, 16) && IsAligned(srcIm, 16)) {
    FusedFirstPass<Forward, true>(srcRe, srcIm, n, table, work);
  } else {
    FusedFirstPass<Forward, false>(srcRe, srcIm, n, table, work);
  }
  RunStages<Column, Forward>(work, n, twiddles, dstRe, dstIm);
}

// The first stage of the passes kernels: groups of four consecutive
// elements p0..p3 of the bit-reversed arrays are the span-4 sub-transforms'
// inputs x[q], x[q + n/2], x[q + n/4], x[q + 3n/4]; four groups per turn,
// transposed so that each lane is one group, and back.
template <bool Forward>
void PassesFirstStage(const float* re, const float* im, int64_t n, float* work) {
  for (int64_t e = 0; e < n; e += 16, work += 32) {
    __m128 r0 = _mm_loadu_ps(re + e), r1 = _mm_loadu_ps(re + e + 4);
    __m128 r2 = _mm_loadu_ps(re + e + 8), r3 = _mm_loadu_ps(re + e + 12);
    __m128 i0 = _mm_loadu_ps(im + e), i1 = _mm_loadu_ps(im + e + 4);
    __m128 i2 = _mm_loadu_ps(im + e + 8), i3 = _mm_loadu_ps(im + e + 12);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _MM_TRANSPOSE4_PS(i0, i1, i2, i3);
    Soa t[4] = {{r0, i0}, {r2, i2}, {r1, i1}, {r3, i3}};
    Butterfly4<Forward>(t);
    r0 = t[0].re, r1 = t[1].re, r2 = t[2].re, r3 = t[3].re;
    i0 = t[0].im, i1 = t[1].im, i2 = t[2].im, i3 = t[3].im;
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _MM_TRANSPOSE4_PS(i0, i1, i2, i3);
    StoreBlock(work, {r0, i0});
    StoreBlock(work + 8, {r1, i1});
    StoreBlock(work + 16, {r2, i2});
    StoreBlock(work + 24, {r3, i3});
  }
}

}  // namespace

template <typename Column>
void SplitFusedFft<Column>::SplitFftFusedForward(const float* srcRe, const float* srcIm,
                                                 float* dstRe, float* dstIm, int32_t n,
                                                 const float* twiddles,
                                                 const int32_t* bitReverseTable, float* work) {
  SplitFused<Column, true>(srcRe, srcIm, dstRe, dstIm, n, twiddles, bitReverseTable, work);
}

template <typename Column>
void SplitFusedFft<Column>::SplitFftFusedInverse(const float* srcRe, const float* srcIm,
                                                 float* dstRe, float* dstIm, int32_t n,
                                                 const float* twiddles,
                                                 const int32_t* bitReverseTable, float* work) {
  SplitFused<Column, false>(srcRe, srcIm, dstRe, dstIm, n, twiddles, bitReverseTable, work);
}

template <typename Column>
void SplitFftPasses<Column>::SplitFftPassesForward(float* re, float* im, uint64_t n,
                                                   const float* twiddles, float* work) {
  const int64_t count = static_cast<int64_t>(n);
  PassesFirstStage<true>(re, im, count, work);
  if constexpr (FftColumnTraits<Column>::kPassesLastStageToArrays) {
    RunStages<Column, true>(work, count, twiddles, re, im);
  } else {
    const LastStage last = RunMiddleStages<Column, true>(work, count, twiddles);
    RunLastStage<Column, true>(work, count, last, ToWork{work});
    // The copy pass: the work buffer as one row of SoaBlocks into the arrays.
    SoaPassKernels<Column>::ScatterSplitRows(re, im, work, count, 1, count);
  }
}

template <typename Column>
void SplitFftPasses<Column>::SplitFftPassesInverse(float* re, float* im, uint64_t n,
                                                   const float* twiddles, float* work) {
  const int64_t count = static_cast<int64_t>(n);
  PassesFirstStage<false>(re, im, count, work);
  RunStages<Column, false>(work, count, twiddles, re, im);
}
