// The interleaved FFT kernels of columns 2 and 3, one copy per column.
#include "dsp/fft_ssse3/interleaved_fft.h"

#include <pmmintrin.h>

#include "dsp/core/byte_access.h"
#include "dsp/fft_sse3/eight_point.h"
#include "dsp/fft_sse3/soa_outputs.h"
#include "dsp/fft_sse3/soa_stage_plan.h"
#include "dsp/fft_sse3/soa_stages.h"

namespace {

// Two interleaved vectors of pairs (a0, a1) and (b0, b1) as one Soa with
// lanes a0, a1, b0, b1.
inline Soa Deinterleaved(__m128 a, __m128 b) {
  return {_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)), _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))};
}

// Lane t of the four results y[0..3] as one SoaBlock (lane u holding y[u]).
inline void TransposeInto(const Soa y[4], float* const blocks[4]) {
  __m128 r0 = y[0].re, r1 = y[1].re, r2 = y[2].re, r3 = y[3].re;
  __m128 i0 = y[0].im, i1 = y[1].im, i2 = y[2].im, i3 = y[3].im;
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  _MM_TRANSPOSE4_PS(i0, i1, i2, i3);
  StoreBlock(blocks[0], {r0, i0});
  StoreBlock(blocks[1], {r1, i1});
  StoreBlock(blocks[2], {r2, i2});
  StoreBlock(blocks[3], {r3, i3});
}

// The fused first pass: turn t takes the groups g = 2t and 2t + 1, group g
// the values r_g, r_g + 1 (r_g = table entry 2g, 0 for g = 0) of each
// quarter; the 4-point DFT of value r_g becomes SoaBlock g, that of r_g + 1
// SoaBlock g + n/8 (rev_(m-2) of r_g and r_g + 1). Entries 4t + 2 and 4t + 4
// are read in turn t; the closing 0 ends the pass.
template <typename Column, bool Forward, bool Aligned>
void FusedFirstPass(const float* x, int64_t n, const int32_t* table, float* area) {
  const int64_t quarter = 2 * (n / 4);  // floats
  const int64_t half = 2 * (n / 8) * 4;  // floats between blocks g and g + n/8
  int64_t first = 0;
  for (int64_t t = 0;; ++t) {
    const int64_t second = 2 * int64_t{table[4 * t + 2]};
    Soa a[4];
    for (int32_t u = 0; u < 4; ++u) {
      a[u] = Deinterleaved(LoadFloats<Aligned>(x + first + u * quarter),
                           LoadFloats<Aligned>(x + second + u * quarter));
    }
    Butterfly4<Forward>(a);
    float* block = area + 16 * t;
    float* const blocks[4] = {block, block + half, block + 8, block + 8 + half};
    TransposeInto(a, blocks);
    const int32_t next = table[4 * t + 4];
    if (next == 0) break;
    first = 2 * int64_t{next};
  }
}

// The first stage of the passes: runs of four values 4q .. 4q+3 (residues
// 0, 2, 1, 3 of span 4) to SoaBlock q, four runs per turn; each turn reads
// its 128 bytes before writing them.
template <typename Column, bool Forward>
void PassesFirstStage(const float* x, int64_t n, float* area) {
  for (int64_t q = 0; q < n / 4; q += 4) {
    const float* in = x + 8 * q;
    Soa p[4];
    __m128 re[4], im[4];
    for (int32_t r = 0; r < 4; ++r) {
      const Soa run = Deinterleaved(_mm_loadu_ps(in + 8 * r), _mm_loadu_ps(in + 8 * r + 4));
      re[r] = run.re, im[r] = run.im;
    }
    _MM_TRANSPOSE4_PS(re[0], re[1], re[2], re[3]);
    _MM_TRANSPOSE4_PS(im[0], im[1], im[2], im[3]);
    p[0] = {re[0], im[0]}, p[1] = {re[2], im[2]}, p[2] = {re[1], im[1]}, p[3] = {re[3], im[3]};
    Butterfly4<Forward>(p);
    float* block = area + 8 * q;
    float* const blocks[4] = {block, block + 8, block + 16, block + 24};
    TransposeInto(p, blocks);
  }
}

template <typename Column, bool Forward, typename Out>
void Stages(float* area, int64_t n, const float* twiddles, const Out& out) {
  const LastStage last = RunMiddleStages<Column, Forward>(area, n, twiddles);
  RunLastStage<Column, Forward>(area, n, last, out);
}

template <typename Column, bool Forward>
void Fused(const float* source, float* destination, uint64_t count, const float* twiddles,
           const int32_t* table, float* work) {
  const int64_t n = static_cast<int64_t>(count);
  if (n == 8) {
    auto pair = [&](int32_t j) {
      const __m128 low = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(source + 2 * j));
      return _mm_loadh_pi(low, reinterpret_cast<const __m64*>(source + 2 * j + 2));
    };
    const __m128 z[4] = {pair(0), pair(2), pair(4), pair(6)};
    Soa low, high;
    EightPointCore<Column, Forward>(z, low, high);
    const __m128 out[4] = {_mm_unpacklo_ps(low.re, low.im), _mm_unpackhi_ps(low.re, low.im),
                           _mm_unpacklo_ps(high.re, high.im), _mm_unpackhi_ps(high.re, high.im)};
    for (int32_t v = 0; v < 4; ++v) {
      _mm_storel_pi(reinterpret_cast<__m64*>(destination + 4 * v), out[v]);
      _mm_storeh_pi(reinterpret_cast<__m64*>(destination + 4 * v + 2), out[v]);
    }
    return;
  }
  const bool aligned = IsAligned(destination, 16);
  float* area = destination != source && aligned ? destination : work;
  if (IsAligned(source, 16)) {
    FusedFirstPass<Column, Forward, true>(source, n, table, area);
  } else {
    FusedFirstPass<Column, Forward, false>(source, n, table, area);
  }
  if (aligned) {
    Stages<Column, Forward>(area, n, twiddles, ToInterleaved<true>{destination});
  } else {
    Stages<Column, Forward>(area, n, twiddles, ToInterleaved<false>{destination});
  }
}

template <typename Column, bool Forward>
void Passes(float* data, uint64_t count, const float* twiddles, float* work, int32_t layout) {
  const int64_t n = static_cast<int64_t>(count);
  const bool aligned = IsAligned(data, 16);
  float* area = aligned ? data : work;
  PassesFirstStage<Column, Forward>(data, n, area);
  if (layout == 1) {
    if (aligned) {
      Stages<Column, Forward>(area, n, twiddles, ToInterleaved<true>{data});
    } else {
      Stages<Column, Forward>(area, n, twiddles, ToInterleaved<false>{data});
    }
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

template struct InterleavedFft<column2::Column>;
template struct InterleavedFft<column3::Column>;
