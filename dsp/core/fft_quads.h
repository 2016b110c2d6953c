// Four complex values as two SSE2 registers (real parts, imaginary parts),
// their twiddles and the radix-4 butterfly on them, for the split-array and
// the interleaved kernels. The vector operators apply lane by lane, so every
// lane rounds as the scalar butterfly of fft_butterflies.h.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "dsp/core/fft_butterflies.h"

namespace {

using F4 = float __attribute__((vector_size(16)));
using Quad = CpxOf<F4>;

// Floats i to i + 3 of split arrays.
inline Quad LoadQuad(const float* re, const float* im, int64_t i) {
  return {_mm_loadu_ps(re + i), _mm_loadu_ps(im + i)};
}

inline void StoreQuad(float* re, float* im, int64_t i, Quad v) {
  _mm_storeu_ps(re + i, v.re);
  _mm_storeu_ps(im + i, v.im);
}

// Complex values p[0..3] of an interleaved array.
inline Quad LoadQuad(const float* p) {
  const __m128 lo = _mm_loadu_ps(p), hi = _mm_loadu_ps(p + 4);
  return {_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)),
          _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))};
}

inline void StoreQuad(float* p, Quad v) {
  _mm_storeu_ps(p, _mm_unpacklo_ps(v.re, v.im));
  _mm_storeu_ps(p + 4, _mm_unpackhi_ps(v.re, v.im));
}

// Values i to i + 3 of either layout, for code written once over both.
inline Quad LoadQuad(SplitArray x, int64_t i) { return LoadQuad(x.re, x.im, i); }
inline void StoreQuad(SplitArray x, int64_t i, Quad v) { StoreQuad(x.re, x.im, i, v); }
inline Quad LoadQuad(InterleavedArray x, int64_t i) { return LoadQuad(x.data + 2 * i); }
inline void StoreQuad(InterleavedArray x, int64_t i, Quad v) { StoreQuad(x.data + 2 * i, v); }

// Lane l of v to complex value `at` of interleaved array l, and back.
inline void StoreLanes(Quad v, float* const arrays[4], int32_t at) {
  const __m128 lo = _mm_unpacklo_ps(v.re, v.im), hi = _mm_unpackhi_ps(v.re, v.im);
  _mm_storel_pi(reinterpret_cast<__m64*>(arrays[0] + 2 * at), lo);
  _mm_storeh_pi(reinterpret_cast<__m64*>(arrays[1] + 2 * at), lo);
  _mm_storel_pi(reinterpret_cast<__m64*>(arrays[2] + 2 * at), hi);
  _mm_storeh_pi(reinterpret_cast<__m64*>(arrays[3] + 2 * at), hi);
}

inline Quad LoadLanes(float* const arrays[4], int32_t at) {
  const __m128 lo = _mm_loadh_pi(
      _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(arrays[0] + 2 * at)),
      reinterpret_cast<const __m64*>(arrays[1] + 2 * at));
  const __m128 hi = _mm_loadh_pi(
      _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(arrays[2] + 2 * at)),
      reinterpret_cast<const __m64*>(arrays[3] + 2 * at));
  return {_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)),
          _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))};
}

// Register k's lane l becomes register l's lane k, in both arrays.
inline void Transpose4(F4& a, F4& b, F4& c, F4& d) {
  const __m128 ab0 = _mm_unpacklo_ps(a, b), ab1 = _mm_unpackhi_ps(a, b);
  const __m128 cd0 = _mm_unpacklo_ps(c, d), cd1 = _mm_unpackhi_ps(c, d);
  a = _mm_movelh_ps(ab0, cd0), b = _mm_movehl_ps(cd0, ab0);
  c = _mm_movelh_ps(ab1, cd1), d = _mm_movehl_ps(cd1, ab1);
}

inline void Transpose(Quad& a, Quad& b, Quad& c, Quad& d) {
  Transpose4(a.re, b.re, c.re, d.re);
  Transpose4(a.im, b.im, c.im, d.im);
}

// A stored twiddle (c, s), s holding -sin, per lane.
struct QuadTwiddle {
  F4 c;
  F4 s;
};

// The twiddles of a radix-4 butterfly: w^t, w^2t, w^3t, the pairs 0, 1 and
// 2 of a Radix4Twiddles entry.
struct StageTwiddles {
  QuadTwiddle w1, w2, w3;
};

// Pair `pair` of the entries t0 + lane * step. Each (c, s) pair is adjacent
// in the table: two pairs per register, then the c and s lanes picked out.
inline QuadTwiddle GatherTwiddle(const float* w, int32_t t0, int32_t step, int32_t pair) {
  const float* e = w + 6 * t0 + 2 * pair;
  const int32_t stride = 6 * step;
  const __m128 p01 = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(e)),
                                  reinterpret_cast<const __m64*>(e + stride));
  const __m128 p23 =
      _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(e + 2 * stride)),
                   reinterpret_cast<const __m64*>(e + 3 * stride));
  return {_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)),
          _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1))};
}

inline StageTwiddles GatherStage(const float* w, int32_t t0, int32_t step) {
  return {GatherTwiddle(w, t0, step, 0), GatherTwiddle(w, t0, step, 1),
          GatherTwiddle(w, t0, step, 2)};
}

// Entry t in every lane.
inline StageTwiddles BroadcastStage(const float* w, int32_t t) {
  const float* e = w + 6 * t;
  auto pair = [e](int32_t p) {
    return QuadTwiddle{_mm_set1_ps(e[2 * p]), _mm_set1_ps(e[2 * p + 1])};
  };
  return {pair(0), pair(1), pair(2)};
}

// x w (Dir: forward, or the inverse twin). With KeepFirstLane, lane 0 is
// position 0 of its stage and keeps x: the scalar form does not multiply it.
template <typename Dir, bool KeepFirstLane>
[[gnu::always_inline]] inline Quad MulKeepingFirst(Quad x, const QuadTwiddle& w) {
  const Quad p = Dir::Mul(x, w.c, w.s);
  if constexpr (KeepFirstLane) {
    return {_mm_move_ss(p.re, x.re), _mm_move_ss(p.im, x.im)};
  }
  return p;
}

// A radix-4 butterfly: x1 by w^2t, x2 by w^t, x3 by w^3t, then the sums and
// differences.
template <typename Dir = Forward, bool KeepFirstLane = false>
[[gnu::always_inline]] inline void Butterfly(Quad& x0, Quad& x1, Quad& x2, Quad& x3,
                                             const StageTwiddles& w) {
  x1 = MulKeepingFirst<Dir, KeepFirstLane>(x1, w.w2);
  x2 = MulKeepingFirst<Dir, KeepFirstLane>(x2, w.w1);
  x3 = MulKeepingFirst<Dir, KeepFirstLane>(x3, w.w3);
  Radix4Combine<Dir>(x0, x1, x2, x3);
}

}  // namespace
