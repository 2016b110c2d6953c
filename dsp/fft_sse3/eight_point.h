// The four-lane 8-point transform of the fused kernels, in registers.
// Included only by column files.
#pragma once

#include <pmmintrin.h>

#include "dsp/fft_sse3/simd_fft_constants.h"
#include "dsp/fft_sse3/soa_stages.h"

namespace {

// The 8-point transform in registers, from the pairs x_j, x_(j+1) as
// interleaved vectors (z[j/2] for j = 0, 2, 4, 6) to X[0..3] (low) and
// X[4..7] (high). The 4-point halves on interleaved pairs (even elements in
// the low pair, odd in the high), the rotation by i as an exchange of parts
// and the lanes-0-and-2 sign flip, then the odd half times W8^k as full
// complex products in four lanes.
template <typename Column, bool Forward>
void EightPointCore(const __m128 z[4], Soa& low, Soa& high) {
  using K = SimdFftConstants<Column>;
  const __m128 s = _mm_add_ps(z[0], z[2]), d = _mm_sub_ps(z[0], z[2]);    // x0 +- x4, x1 +- x5
  const __m128 s2 = _mm_add_ps(z[1], z[3]), d2 = _mm_sub_ps(z[1], z[3]);  // x2 +- x6, x3 +- x7
  const __m128 iD = _mm_xor_ps(_mm_shuffle_ps(d2, d2, _MM_SHUFFLE(2, 3, 0, 1)),
                               _mm_load_ps(K::SignLanes02));
  __m128 x0 = _mm_add_ps(s, s2);  // (E0, O0)
  __m128 x2 = _mm_sub_ps(s, s2);  // (E2, O2)
  __m128 x1 = Forward ? _mm_sub_ps(d, iD) : _mm_add_ps(d, iD);  // (E1, O1)
  __m128 x3 = Forward ? _mm_add_ps(d, iD) : _mm_sub_ps(d, iD);  // (E3, O3)
  _MM_TRANSPOSE4_PS(x0, x1, x2, x3);  // E.re, E.im, O.re, O.im over k = 0..3
  const __m128 wr = _mm_load_ps(K::W8Re), wi = _mm_load_ps(K::W8Im);
  const Soa t = Twiddled<Forward>(Soa{x2, x3}, Soa{wr, wi});
  const Soa e{x0, x1};
  low = e + t;
  high = e - t;
}

}  // namespace
