// The SoA stage engine of the four-lane kernels: butterflies on SoaBlocks
// (four real parts, then four imaginary parts, 32 bytes) and the twiddled
// radix-4 and radix-8 stages that combine neighbouring sub-transforms of a
// work buffer stage by stage with the plan's SimdTwiddleRecord table.
// Templates over the column and the direction; included only by column files.
//
// After a stage of span s the work buffer holds n/s sub-transforms of span s
// in natural order, sub-transform g in elements g s .. g s + s - 1 (element e
// is lane e mod 4 of block e/4). A stage of radix R combines R neighbouring
// ones: the one at offset t s within a group of R s elements is the
// sub-transform of residue rev(t) (decimation in time), multiplied by
// w^(rev(t) i), w = exp(-2 pi i / (R s)), with pair rev(t) of the column's
// record (the conjugate in the inverse direction).
#pragma once

#include <pmmintrin.h>

#include <cstdint>

#include "dsp/fft_sse3/simd_fft_constants.h"

namespace {

// The butterflies and the stage column are small and called in the inner
// loops: always inlined, so that the blocks stay in registers.
#define DSP_KERNEL_INLINE [[gnu::always_inline]] inline

struct Soa {
  __m128 re, im;
};

DSP_KERNEL_INLINE Soa operator+(Soa a, Soa b) { return {_mm_add_ps(a.re, b.re), _mm_add_ps(a.im, b.im)}; }
DSP_KERNEL_INLINE Soa operator-(Soa a, Soa b) { return {_mm_sub_ps(a.re, b.re), _mm_sub_ps(a.im, b.im)}; }

DSP_KERNEL_INLINE Soa LoadBlock(const float* block) { return {_mm_load_ps(block), _mm_load_ps(block + 4)}; }
DSP_KERNEL_INLINE void StoreBlock(float* block, Soa v) {
  _mm_store_ps(block, v.re);
  _mm_store_ps(block + 4, v.im);
}

// a - i b and a + i b (forward); the other way round in the inverse.
template <bool Forward>
DSP_KERNEL_INLINE Soa MinusIRotated(Soa a, Soa b) {
  if constexpr (Forward) {
    return {_mm_add_ps(a.re, b.im), _mm_sub_ps(a.im, b.re)};
  } else {
    return {_mm_sub_ps(a.re, b.im), _mm_add_ps(a.im, b.re)};
  }
}
template <bool Forward>
DSP_KERNEL_INLINE Soa PlusIRotated(Soa a, Soa b) {
  return MinusIRotated<!Forward>(a, b);
}

// x times the twiddle w (a block of four twiddles); the inverse multiplies
// by its conjugate.
template <bool Forward>
DSP_KERNEL_INLINE Soa Twiddled(Soa x, Soa w) {
  if constexpr (Forward) {
    return {_mm_sub_ps(_mm_mul_ps(x.re, w.re), _mm_mul_ps(x.im, w.im)),
            _mm_add_ps(_mm_mul_ps(x.re, w.im), _mm_mul_ps(x.im, w.re))};
  } else {
    return {_mm_add_ps(_mm_mul_ps(x.re, w.re), _mm_mul_ps(x.im, w.im)),
            _mm_sub_ps(_mm_mul_ps(x.im, w.re), _mm_mul_ps(x.re, w.im))};
  }
}

// The 4-point DFT of residues T0..T3 into X0..X3 (X written over T).
template <bool Forward>
DSP_KERNEL_INLINE void Butterfly4(Soa t[4]) {
  const Soa a = t[0] + t[2], b = t[0] - t[2], c = t[1] + t[3], d = t[1] - t[3];
  t[0] = a + c;
  t[2] = a - c;
  t[1] = MinusIRotated<Forward>(b, d);
  t[3] = PlusIRotated<Forward>(b, d);
}

// The 8-point DFT of residues T0..T7 into X0..X7 from the 4-point DFTs e of
// the even residues (T0, T2, T4, T6) and o of the odd ones: the odd ones
// rotated by W8^v without a complex multiplication (W8 and W8^3 through the
// +r and -r vectors, W8^2 = -i), then X[v] = e[v] + W8^v o[v] and X[v + 4] =
// e[v] - W8^v o[v].
template <typename Column, bool Forward>
DSP_KERNEL_INLINE void Combine8(const Soa e[4], const Soa o[4], Soa x[8]) {
  using K = SimdFftConstants<Column>;
  const __m128 plus = _mm_load_ps(K::PlusR), minus = _mm_load_ps(K::MinusR);
  const __m128 a1 = _mm_mul_ps(o[1].re, plus), b1 = _mm_mul_ps(o[1].im, plus);
  const __m128 a3 = _mm_mul_ps(o[3].re, minus), b3 = _mm_mul_ps(o[3].im, minus);
  Soa r1, r3;
  if constexpr (Forward) {
    r1 = {_mm_add_ps(a1, b1), _mm_sub_ps(b1, a1)};
    r3 = {_mm_sub_ps(a3, b3), _mm_add_ps(a3, b3)};
  } else {
    r1 = {_mm_sub_ps(a1, b1), _mm_add_ps(a1, b1)};
    r3 = {_mm_add_ps(a3, b3), _mm_sub_ps(b3, a3)};
  }
  x[0] = e[0] + o[0];
  x[4] = e[0] - o[0];
  x[1] = e[1] + r1;
  x[5] = e[1] - r1;
  x[2] = MinusIRotated<Forward>(e[2], o[2]);
  x[6] = PlusIRotated<Forward>(e[2], o[2]);
  x[3] = e[3] + r3;
  x[7] = e[3] - r3;
}

// Where the results of a stage go: back into the work buffer, or (the last
// stage) to the destination arrays in natural order.
struct ToWork {
  static constexpr bool kAligned = true;
  float* work;
  void Store(int64_t element, Soa v) const { StoreBlock(work + 2 * element, v); }
};

template <bool Aligned>
struct ToArrays {
  static constexpr bool kAligned = Aligned;
  float* re;
  float* im;
  void Store(int64_t element, Soa v) const {
    if constexpr (Aligned) {
      _mm_store_ps(re + element, v.re);
      _mm_store_ps(im + element, v.im);
    } else {
      _mm_storeu_ps(re + element, v.re);
      _mm_storeu_ps(im + element, v.im);
    }
  }
};

// One column c of a stage of radix R on span s: the R blocks at elements
// base + t s + 4c, twiddled with `record`, combined and stored. The block at
// offset t s is residue rev(t): offsets 0, 2s, s, 3s for residues 0..3 of
// radix 4, 0, 4s, 2s, 6s, s, 5s, 3s, 7s for residues 0..7 of radix 8.
template <typename Column, bool Forward, int32_t R, typename Out>
DSP_KERNEL_INLINE void StageColumn(const float* work, int64_t base, int64_t s, const float* record,
                                   const Out& out) {
  const float* x = work + 2 * base;
  const int64_t step = 2 * s;
  auto input = [&](int64_t offset, int32_t residue) {
    return Twiddled<Forward>(LoadBlock(x + offset * step), LoadBlock(record + 8 * (residue - 1)));
  };
  if constexpr (R == 2) {
    const Soa a = LoadBlock(x), b = input(1, 1);
    out.Store(base, a + b);
    out.Store(base + s, a - b);
  } else if constexpr (R == 4) {
    Soa t[4] = {LoadBlock(x), input(2, 1), input(1, 2), input(3, 3)};
    Butterfly4<Forward>(t);
    out.Store(base, t[0]);
    out.Store(base + s, t[1]);
    out.Store(base + 2 * s, t[2]);
    out.Store(base + 3 * s, t[3]);
  } else {
    // The even residues 0, 2, 4, 6 at offsets 0, 2s, s, 3s, the odd ones 1,
    // 3, 5, 7 at 4s, 6s, 5s, 7s; each half transformed as soon as loaded.
    Soa e[4] = {LoadBlock(x), input(2, 2), input(1, 4), input(3, 6)};
    Butterfly4<Forward>(e);
    Soa o[4] = {input(4, 1), input(6, 3), input(5, 5), input(7, 7)};
    Butterfly4<Forward>(o);
    Soa t[8];
    Combine8<Column, Forward>(e, o, t);
    out.Store(base, t[0]);
    out.Store(base + s, t[1]);
    out.Store(base + 2 * s, t[2]);
    out.Store(base + 3 * s, t[3]);
    out.Store(base + 4 * s, t[4]);
    out.Store(base + 5 * s, t[5]);
    out.Store(base + 6 * s, t[6]);
    out.Store(base + 7 * s, t[7]);
  }
}

// A stage of radix R on span s (s >= 4) over the n elements of the work
// buffer; every group of R s elements reads the stage's s/4 records again.
// PerTurn block positions (1, or 2 where s >= 8) per loop turn. Returns the
// records of the next stage.
template <typename Column, bool Forward, int32_t R, typename Out, int32_t PerTurn = 1>
const float* SoaStage(const float* work, int64_t n, int64_t s, const float* records,
                      const Out& out) {
  constexpr int64_t kRecordFloats = 8 * (R - 1);
  for (int64_t group = 0; group < n; group += R * s) {
    const float* record = records;
    for (int64_t c = 0; c < s; c += 4 * PerTurn, record += PerTurn * kRecordFloats) {
      StageColumn<Column, Forward, R>(work, group + c, s, record, out);
      if constexpr (PerTurn == 2) {
        StageColumn<Column, Forward, R>(work, group + c + 4, s, record + kRecordFloats, out);
      }
    }
  }
  return records + (s / 4) * kRecordFloats;
}

// The radix-4 stage on span 4: its one record stays in registers, two
// groups of 16 elements per turn (n is a multiple of 32 where it runs).
template <typename Column, bool Forward>
const float* SoaStage4OnSpan4(float* work, int64_t n, const float* record) {
  const Soa w[3] = {LoadBlock(record), LoadBlock(record + 8), LoadBlock(record + 16)};
  for (int64_t group = 0; group < n; group += 32) {
    for (int64_t half = 0; half < 32; half += 16) {
      float* g = work + 2 * (group + half);
      Soa t[4] = {LoadBlock(g), Twiddled<Forward>(LoadBlock(g + 16), w[0]),
                  Twiddled<Forward>(LoadBlock(g + 8), w[1]),
                  Twiddled<Forward>(LoadBlock(g + 24), w[2])};
      Butterfly4<Forward>(t);
      StoreBlock(g, t[0]);
      StoreBlock(g + 8, t[1]);
      StoreBlock(g + 16, t[2]);
      StoreBlock(g + 24, t[3]);
    }
  }
  return record + 24;
}

}  // namespace

#undef DSP_KERNEL_INLINE
