// The one body of the FIR kernels of columns 1 to 3 (fir_kernels.h gives
// their arithmetic), instantiated by each column's file with its
// instruction set. Four floats per register; the compiler's vector operators
// apply lane by lane, so a lane rounds as the scalar form of the same sum.
#pragma once

#include <xmmintrin.h>

#include <cstdint>

// Scalar access to arrays that need not be 4-byte aligned.
#include "dsp/core/float_access.h"
#include "dsp/realfft_fir/fir_kernels.h"

namespace {

using F4 = float __attribute__((vector_size(16)));

inline F4 Load4(const float* p) { return _mm_loadu_ps(p); }
inline F4 Splat(float v) { return _mm_set1_ps(v); }
inline F4 Zero4() { return _mm_setzero_ps(); }

// ---- FirKernelDirect --------------------------------------------------------

// One output, a sum from 0 in tap order; h[k] is taps[4k].
inline float DirectSequential(const float* taps, const float* s, int32_t n) {
  float acc = 0.0f;
  for (int32_t j = 0; j < n; ++j) acc += taps[4 * (n - 1 - j)] * LoadF32(s + j);
  return acc;
}

// The sum of up to four taps (`count`), tap(k) being h[top-k], with s[0],
// s[1], ...: (a + b) + (d + c) for four, a, (a + b), (a + b) + c below.
template <typename V, typename Tap, typename In>
inline V FourTapSum(Tap tap, In in, int32_t count) {
  const V a = tap(0) * in(0);
  if (count == 1) return a;
  const V ab = a + tap(1) * in(1);
  if (count == 2) return ab;
  if (count == 3) return ab + tap(2) * in(2);
  return ab + (tap(3) * in(3) + tap(2) * in(2));
}

// The pass of scheme A over the Taps taps h[top], h[top-1], ... with the
// window moved by `shift`: dst[i] = sum (First) or dst[i] += sum, eight
// outputs per step, then four, then single ones. The tap vectors are held
// in locals: read through the table they would be loaded again after every
// store to dst, which the compiler cannot tell apart from the table. Taps
// and First are template arguments so that a step tests nothing but the
// loop's end; runtime tests there would also leave the loop's speed to
// where the code happens to land. One copy per column.
template <typename Column, int32_t Taps, bool First>
void DirectPass(const float* taps, const float* src, float* dst, int32_t from, int32_t count,
                int32_t top, int32_t shift) {
  F4 held[Taps];
  for (int32_t k = 0; k < Taps; ++k) held[k] = Load4(taps + 4 * (top - k));
  const auto sumAt = [&held, src, shift](int32_t i) {
    const float* s = src + i + shift;
    return FourTapSum<F4>([&held](int32_t k) { return held[k]; },
                          [s](int32_t k) { return Load4(s + k); }, Taps);
  };
  const auto put = [dst](int32_t i, F4 sum) {
    _mm_store_ps(dst + i, First ? sum : F4(_mm_load_ps(dst + i)) + sum);
  };
  int32_t i = from;
  for (; i + 8 <= count; i += 8) {
    const F4 low = sumAt(i), high = sumAt(i + 4);
    put(i, low);
    put(i + 4, high);
  }
  if (i + 4 <= count) {
    put(i, sumAt(i));
    i += 4;
  }
  for (; i < count; ++i) {
    const float* s = src + i + shift;
    const float sum = FourTapSum<float>([taps, top](int32_t k) { return taps[4 * (top - k)]; },
                                        [s](int32_t k) { return LoadF32(s + k); }, Taps);
    dst[i] = First ? sum : dst[i] + sum;
  }
}

// ---- FirKernelDirectComplex -------------------------------------------------

// Exchanges the real and imaginary part of each of the two complex values.
inline F4 SwapParts(F4 z) { return _mm_shuffle_ps(z, z, _MM_SHUFFLE(2, 3, 0, 1)); }

// ---- Multi-rate kernels -----------------------------------------------------

// One output over taps c[0..T-1] and inputs x[0..T-1] with four partial sums
// over the taps congruent modulo 4, combined as (s0 + s2) + (s1 + s3).
inline float PartialSums(const float* c, const float* x, int32_t taps) {
  F4 s4 = Zero4();
  int32_t i = 0;
  for (; i + 4 <= taps; i += 4) s4 = s4 + Load4(c + i) * Load4(x + i);
  alignas(16) float s[4];
  _mm_store_ps(s, s4);
  for (int32_t k = 0; i < taps; ++i, ++k) s[k] += c[i] * x[i];
  return (s[0] + s[2]) + (s[1] + s[3]);
}

// Four outputs at once for one to three taps: lane k a sum from 0 in tap
// order over its window and its coefficients.
inline F4 GroupSmallTaps(const float* const windows[4], const float* const sets[4],
                         int32_t taps) {
  F4 acc = Zero4();
  for (int32_t i = 0; i < taps; ++i) {
    const F4 c = _mm_setr_ps(sets[0][i], sets[1][i], sets[2][i], sets[3][i]);
    const F4 x = _mm_setr_ps(windows[0][i], windows[1][i], windows[2][i], windows[3][i]);
    acc = acc + c * x;
  }
  return acc;
}

// One complex output: the window's 2T floats against two weight vectors.
inline void ComplexOutput(const float* weights, const float* x, int32_t taps, float* out) {
  float re = 0.0f, im = 0.0f;
  for (int32_t i = 0; i < 2 * taps; ++i) {
    re += weights[i] * x[i];
    im += weights[2 * taps + i] * x[i];
  }
  out[0] = re, out[1] = im;
}

}  // namespace

template <typename Column>
void FirKernelSet<Column>::FirKernelDirect(const float* taps, const float* src, float* dst,
                                           int32_t count, int32_t n) {
  if (count <= 0) return;
  const auto address = [](const float* p) { return reinterpret_cast<uintptr_t>(p); };
  if (address(dst) % 4 != 0) {
    // Scheme B: every output complete before its (unaligned) store.
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
      F4 acc = Zero4();
      for (int32_t j = 0; j < n; j += 4) {
        const float* s = src + i + j;
        const float* group = taps + 4 * (n - 1 - j);
        acc = acc + FourTapSum<F4>([group](int32_t k) { return Load4(group - 4 * k); },
                                   [s](int32_t k) { return Load4(s + k); }, n - j < 4 ? n - j : 4);
      }
      _mm_storeu_ps(dst + i, acc);
    }
    for (; i < count; ++i) {
      float acc = 0.0f;
      for (int32_t j = 0; j < n; j += 4) {
        const float* s = src + i + j;
        const float* group = taps + 4 * (n - 1 - j);
        acc = acc + FourTapSum<float>([group](int32_t k) { return group[-4 * k]; },
                                      [s](int32_t k) { return LoadF32(s + k); },
                                      n - j < 4 ? n - j : 4);
      }
      StoreF32(dst + i, acc);
    }
    return;
  }
  // Scheme A: single outputs up to the 16-byte boundary, then whole passes.
  int32_t i = 0;
  for (; i < count && address(dst + i) % 16 != 0; ++i) dst[i] = DirectSequential(taps, src + i, n);
  if (n <= 3) {
    for (; i + 4 <= count; i += 4) {
      F4 acc = Zero4();
      for (int32_t j = 0; j < n; ++j) acc = acc + Load4(taps + 4 * (n - 1 - j)) * Load4(src + i + j);
      _mm_store_ps(dst + i, acc);
    }
    for (; i < count; ++i) dst[i] = DirectSequential(taps, src + i, n);
    return;
  }
  DirectPass<Column, 4, true>(taps, src, dst, i, count, n - 1, 0);
  for (int32_t shift = 4; shift < n; shift += 4) {
    const int32_t top = n - 1 - shift;
    switch (n - shift) {
      case 1:
        DirectPass<Column, 1, false>(taps, src, dst, i, count, top, shift);
        break;
      case 2:
        DirectPass<Column, 2, false>(taps, src, dst, i, count, top, shift);
        break;
      case 3:
        DirectPass<Column, 3, false>(taps, src, dst, i, count, top, shift);
        break;
      default:
        DirectPass<Column, 4, false>(taps, src, dst, i, count, top, shift);
    }
  }
}

template <typename Column>
void FirKernelSet<Column>::FirKernelDirectComplex(const float* taps, const float* src, float* dst,
                                                  int32_t count, int32_t n) {
  if (count <= 0) return;
  int32_t i = 0;
  for (; i + 2 <= count; i += 2) {
    F4 acc = Zero4();
    for (int32_t j = 0; j < n; ++j) {
      const float* row = taps + 8 * (n - 1 - j);
      const F4 z = Load4(src + 2 * (i + j));
      acc = acc + (z * Load4(row) + SwapParts(z) * Load4(row + 4));
    }
    _mm_storeu_ps(dst + 2 * i, acc);
  }
  if (i < count) {
    float re = 0.0f, im = 0.0f;
    for (int32_t j = 0; j < n; ++j) {
      const float* row = taps + 8 * (n - 1 - j);
      const float zr = LoadF32(src + 2 * (i + j)), zi = LoadF32(src + 2 * (i + j) + 1);
      re += row[0] * zr + row[4] * zi;
      im += row[0] * zi - row[4] * zr;
    }
    StoreF32(dst + 2 * i, re), StoreF32(dst + 2 * i + 1, im);
  }
}

template <typename Column>
int64_t FirKernelSet<Column>::FirKernelInterpolate(const float* coefficients, const float* base,
                                                   float* dst, int64_t count, const int32_t* table,
                                                   const int32_t* tableEnd, int64_t start,
                                                   int32_t taps) {
  const int64_t phases = tableEnd - table;
  int64_t position = start;
  for (int64_t g = 0; g < count / 4; ++g) {
    const int64_t r = g % phases;
    position += table[r];
    const float* c = coefficients + r * taps * 4;
    const float* x = base + position;
    const auto p = [c, x](int32_t i) { return Load4(c + 4 * i) * Splat(x[i]); };
    F4 acc = Zero4();
    int32_t i = 0;
    for (; i + 8 <= taps; i += 8) {
      acc = acc + (((p(i) + p(i + 1)) + (p(i + 2) + p(i + 3))) +
                   ((p(i + 4) + p(i + 5)) + (p(i + 6) + p(i + 7))));
    }
    if (i + 4 <= taps) {
      acc = acc + ((p(i) + p(i + 1)) + (p(i + 2) + p(i + 3)));
      i += 4;
    }
    for (; i < taps; ++i) acc = acc + p(i);
    _mm_storeu_ps(dst + 4 * g, acc);
    if (r == phases - 1) position += *tableEnd;
  }
  return position;
}

template <typename Column>
int64_t FirKernelSet<Column>::FirKernelDecimate(const float* coefficients, const float* base,
                                                float* dst, int64_t count, int64_t start,
                                                int32_t taps, int64_t stride) {
  int64_t offset = start;
  for (int64_t t = 0; t < count; t += 4, offset += 4 * stride) {
    if (taps <= 3) {
      const float* const windows[4] = {base + offset, base + offset + stride,
                                       base + offset + 2 * stride, base + offset + 3 * stride};
      const float* const sets[4] = {coefficients, coefficients + taps, coefficients + 2 * taps,
                                    coefficients + 3 * taps};
      _mm_storeu_ps(dst + t, GroupSmallTaps(windows, sets, taps));
    } else {
      for (int64_t k = 0; k < 4; ++k) dst[t + k] = PartialSums(coefficients, base + offset + k * stride, taps);
    }
  }
  return offset;
}

template <typename Column>
int64_t FirKernelSet<Column>::FirKernelResample(const float* coefficients, const float* base,
                                                float* dst, int64_t count, const int32_t* table,
                                                const int32_t* tableEnd, int64_t start,
                                                int32_t taps) {
  const int64_t cycle = tableEnd - table;
  int64_t cycleBase = start;
  for (int64_t t = 0; t < count; t += 4) {
    const int64_t r = t % cycle;
    const float* windows[4];
    const float* sets[4];
    for (int64_t k = 0; k < 4; ++k) {
      windows[k] = base + cycleBase + table[r + k];
      sets[k] = coefficients + (r + k) * taps;
    }
    if (taps <= 3) {
      _mm_storeu_ps(dst + t, GroupSmallTaps(windows, sets, taps));
    } else {
      for (int64_t k = 0; k < 4; ++k) dst[t + k] = PartialSums(sets[k], windows[k], taps);
    }
    if (r + 4 == cycle) cycleBase += *tableEnd;
  }
  return cycleBase;
}

template <typename Column>
int64_t FirKernelSet<Column>::FirKernelMultiRateComplex(const float* weights, const float* src,
                                                        float* dst, int32_t steps, int32_t taps,
                                                        int64_t start, int32_t distance,
                                                        const int32_t* pairs, int32_t pairCount,
                                                        int32_t cycleIncrement) {
  int64_t position = start;
  for (int32_t s = 0; s < steps; ++s) {
    const int32_t pair = pairs != nullptr ? s % pairCount : 0;
    const int64_t second = pairs != nullptr ? pairs[2 * pair + 1] : distance;
    ComplexOutput(weights, src + 2 * position, taps, dst + 4 * s);
    ComplexOutput(weights, src + 2 * (position + second), taps, dst + 4 * s + 2);
    if (pairs == nullptr) {
      position += 2 * int64_t{distance};
    } else {
      position += pairs[2 * pair];
      if (pair == pairCount - 1) position += cycleIncrement;
    }
  }
  return position;
}
