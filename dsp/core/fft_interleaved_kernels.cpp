#include "dsp/core/fft_interleaved_kernels.h"

#include <emmintrin.h>

#include "dsp/core/fft_butterflies.h"
#include "dsp/core/fft_four_step.h"
#include "dsp/core/fft_quads.h"
#include "dsp/core/vector_ops.h"

namespace {

// The radix-4 stages on interleaved data: span 4, then for odd log2 n one
// radix-2 stage of span 8, then radix-4 stages up to n. This form serves the
// lengths below 16.
template <typename Dir>
void ScalarRadix4Passes(float* data, int32_t n, const float* twiddles) {
  const InterleavedArray x{data};
  Radix4Stage<Dir>(x, n, 4, twiddles);
  int32_t span = 16;
  if ((__builtin_ctz(static_cast<uint32_t>(n)) & 1) != 0) {
    const float g = twiddles[6 * (n / 8)];
    const float h = twiddles[6 * (n / 8) + 1];
    for (int32_t group = 0; group < n; group += 8) {
      const InterleavedArray u = x.At(group);
      const InterleavedArray v = x.At(group + 4);
      const Cpx v0 = v.Load(0);
      const Cpx v1 = Dir::Eighth(v.Load(1), g);
      const Cpx v2 = Dir::Rotate(v.Load(2));
      const Cpx v3 = Dir::ThreeEighths(v.Load(3), h);
      const Cpx u0 = u.Load(0), u1 = u.Load(1), u2 = u.Load(2), u3 = u.Load(3);
      u.Store(0, Add(u0, v0)), v.Store(0, Sub(u0, v0));
      u.Store(1, Add(u1, v1)), v.Store(1, Sub(u1, v1));
      u.Store(2, Add(u2, v2)), v.Store(2, Sub(u2, v2));
      u.Store(3, Add(u3, v3)), v.Store(3, Sub(u3, v3));
    }
    span = 32;
  }
  for (; span <= n; span *= 4) Radix4Stage<Dir>(x, n, span, twiddles);
}

inline F4 Blend(__m128 keep, F4 a, F4 b) {
  return _mm_or_ps(_mm_and_ps(keep, a), _mm_andnot_ps(keep, b));
}

// Lanes under keep take a, the others b.
inline Quad Select(__m128 keep, Quad a, Quad b) {
  return {Blend(keep, a.re, b.re), Blend(keep, a.im, b.im)};
}

inline __m128 LaneMask(int32_t lane) {
  const int32_t m[4] = {lane == 0 ? -1 : 0, lane == 1 ? -1 : 0, lane == 2 ? -1 : 0, lane == 3 ? -1 : 0};
  return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m)));
}

// One group of the radix-2 span-8 stage: u + v', u - v' with lane k of v
// taken by w8^k.
template <typename Dir>
inline void SpanEight(Quad& u, Quad& v, F4 g, F4 h) {
  const Quad e = Dir::Eighth(v, g), r = Dir::Rotate(v), t = Dir::ThreeEighths(v, h);
  const Quad w = Select(LaneMask(0), v, Select(LaneMask(1), e, Select(LaneMask(2), r, t)));
  const Quad sum = Add(u, w), difference = Sub(u, w);
  u = sum, v = difference;
}

// The span-4 stage on a block of 16 values, and then either the span-16
// stage or, for odd log2 n, the radix-2 span-8 stage on its two groups of 8.
template <typename Dir>
void FirstStages(float* data, int32_t n, const float* twiddles) {
  const bool odd = (__builtin_ctz(static_cast<uint32_t>(n)) & 1) != 0;
  const F4 g = _mm_set1_ps(twiddles[6 * (n / 8)]), h = _mm_set1_ps(twiddles[6 * (n / 8) + 1]);
  const StageTwiddles w = GatherStage(twiddles, 0, n / 16);
  for (int32_t block = 0; block < n; block += 16) {
    float* b = data + 2 * block;
    Quad z0 = LoadQuad(b), z1 = LoadQuad(b + 8), z2 = LoadQuad(b + 16), z3 = LoadQuad(b + 24);
    // Lane r of register k: value k of span-4 group r.
    Transpose(z0, z1, z2, z3);
    Radix4Combine<Dir>(z0, z1, z2, z3);
    Transpose(z0, z1, z2, z3);
    if (odd) {
      // Groups (z0, z1) and (z2, z3): u, and v whose lane k is taken by w8^k.
      SpanEight<Dir>(z0, z1, g, h);
      SpanEight<Dir>(z2, z3, g, h);
    } else {
      Butterfly<Dir, true>(z0, z1, z2, z3, w);
    }
    StoreQuad(b, z0), StoreQuad(b + 8, z1), StoreQuad(b + 16, z2), StoreQuad(b + 24, z3);
  }
}

// A radix-4 stage of span >= 16, positions j to j + 3 of every group at once.
// Inlined by force, as the inliner leaves these hot loops apart beside the
// four-step driver.
template <typename Dir, bool First>
[[gnu::always_inline]] inline void QuadPositions(float* data, int32_t n, int32_t span,
                                                 const float* twiddles, int32_t j) {
  const int32_t quarter = span / 4;
  const StageTwiddles w = GatherStage(twiddles, j * (n / span), n / span);
  for (int32_t group = 0; group < n; group += span) {
    float* p = data + 2 * (group + j);
    Quad x0 = LoadQuad(p), x1 = LoadQuad(p + 2 * quarter);
    Quad x2 = LoadQuad(p + 4 * quarter), x3 = LoadQuad(p + 6 * quarter);
    Butterfly<Dir, First>(x0, x1, x2, x3, w);
    StoreQuad(p, x0), StoreQuad(p + 2 * quarter, x1);
    StoreQuad(p + 4 * quarter, x2), StoreQuad(p + 6 * quarter, x3);
  }
}

// A whole radix-4 stage of span >= 16, four positions at a time; position 0
// of every group is not multiplied.
template <typename Dir>
[[gnu::always_inline]] inline void QuadStage(float* data, int32_t n, int32_t span,
                                             const float* twiddles) {
  QuadPositions<Dir, true>(data, n, span, twiddles, 0);
  for (int32_t j = 4; j < span / 4; j += 4) QuadPositions<Dir, false>(data, n, span, twiddles, j);
}

template <typename Dir>
void Radix4Passes(float* data, int32_t n, const float* twiddles) {
  if (n < 16) {
    ScalarRadix4Passes<Dir>(data, n, twiddles);
    return;
  }
  FirstStages<Dir>(data, n, twiddles);
  const bool odd = (__builtin_ctz(static_cast<uint32_t>(n)) & 1) != 0;
  for (int32_t span = odd ? 32 : 64; span <= n; span *= 4) QuadStage<Dir>(data, n, span, twiddles);
}

template <typename D, int32_t FftPlanRecord::*Scaled>
struct InterleavedKernels {
  using Array = InterleavedArray;
  using Dir = D;
  static void Passes(InterleavedArray x, int32_t n, const float* w) {
    Radix4Passes<Dir>(x.data, n, w);
  }
  static void Scale(const FftPlanRecord* plan, InterleavedArray x, int32_t n) {
    if (plan->*Scaled != 0) column0::Vector::ScaleFloatsInPlace(plan->scaleFactor, x.data, 2 * n);
  }
};
using ForwardKernels = InterleavedKernels<Forward, &FftPlanRecord::scaleForward>;
using InverseKernels = InterleavedKernels<Inverse, &FftPlanRecord::scaleInverse>;

template <typename K>
void LargeFft(const FftPlanRecord* plan, const float* src, float* dst, int32_t order, float* work) {
  const int32_t n = int32_t{1} << order;
  if (src == dst) {
    column0::BitReversePairsInPlaceCF32(dst, n, plan->bitReverseTable);
  } else {
    column0::BitReversePairsCopyCF32(src, dst, n, plan->bitReverseTable);
  }
  WholeTransform<K>(plan, InterleavedArray{dst}, order, 0, work);
}

const Cpx* AsComplex(const float* p) { return reinterpret_cast<const Cpx*>(p); }
Cpx* AsComplex(float* p) { return reinterpret_cast<Cpx*>(p); }

}  // namespace

namespace column0 {

void BitReversePairsCopyCF32(const float* src, float* dst, int32_t n, const int32_t* table) {
  BitReverseCopy(AsComplex(src), AsComplex(dst), n, table);
}

void BitReversePairsInPlaceCF32(float* data, int32_t n, const int32_t* table) {
  BitReverseInPlace(AsComplex(data), n, table);
}

void Radix4PassesForward(float* data, int32_t n, const float* twiddles) {
  Radix4Passes<Forward>(data, n, twiddles);
}

void Radix4PassesInverse(float* data, int32_t n, const float* twiddles) {
  Radix4Passes<Inverse>(data, n, twiddles);
}

void LargeFftForward(const FftPlanRecord* plan, const float* src, float* dst, int32_t order,
                     float* work) {
  LargeFft<ForwardKernels>(plan, src, dst, order, work);
}

void LargeFftInverse(const FftPlanRecord* plan, const float* src, float* dst, int32_t order,
                     float* work) {
  LargeFft<InverseKernels>(plan, src, dst, order, work);
}

void Radix2CombineForward(float* data, int32_t n, int32_t a, const float* combine, int32_t strip) {
  Radix2CombinePasses<Forward>(InterleavedArray{data}, n, a, combine, strip);
}

void Radix2CombineInverse(float* data, int32_t n, int32_t a, const float* combine, int32_t strip) {
  Radix2CombinePasses<Inverse>(InterleavedArray{data}, n, a, combine, strip);
}

}  // namespace column0
