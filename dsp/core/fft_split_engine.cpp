#include "dsp/core/fft_split_engine.h"

#include <emmintrin.h>

#include "dsp/core/fft_butterflies.h"
#include "dsp/core/fft_interleaved_kernels.h"
#include "dsp/core/fft_tables.h"
#include "dsp/core/vector_ops.h"

namespace {

// The radix-4 passes work on four consecutive positions at once, one SSE2
// register per array; every lane does the scalar butterfly's operations in
// the same order, so the results are those of the one-at-a-time form.
struct Quad {
  __m128 re;
  __m128 im;
};

inline Quad LoadQuad(const float* re, const float* im, int32_t i) {
  return {_mm_loadu_ps(re + i), _mm_loadu_ps(im + i)};
}

inline void StoreQuad(float* re, float* im, int32_t i, Quad v) {
  _mm_storeu_ps(re + i, v.re);
  _mm_storeu_ps(im + i, v.im);
}

inline Quad AddQ(Quad a, Quad b) { return {_mm_add_ps(a.re, b.re), _mm_add_ps(a.im, b.im)}; }
inline Quad SubQ(Quad a, Quad b) { return {_mm_sub_ps(a.re, b.re), _mm_sub_ps(a.im, b.im)}; }

// x w with w = (c, s), s holding -sin.
inline Quad MulQ(Quad x, __m128 c, __m128 s) {
  return {_mm_sub_ps(_mm_mul_ps(x.re, c), _mm_mul_ps(x.im, s)),
          _mm_add_ps(_mm_mul_ps(x.im, c), _mm_mul_ps(x.re, s))};
}

// -i x
inline Quad RotateQ(Quad x) { return {x.im, _mm_xor_ps(x.re, _mm_set1_ps(-0.0f))}; }

// Lanes where keep is set take a, the others b.
inline Quad SelectQ(__m128 keep, Quad a, Quad b) {
  return {_mm_or_ps(_mm_and_ps(keep, a.re), _mm_andnot_ps(keep, b.re)),
          _mm_or_ps(_mm_and_ps(keep, a.im), _mm_andnot_ps(keep, b.im))};
}

// Lane 0 of the first positions of a stage is not multiplied.
inline __m128 FirstLaneMask() { return _mm_castsi128_ps(_mm_set_epi32(0, 0, 0, -1)); }

// The stored twiddles (c, s) of entries t0 + lane * step, pair `pair` of each.
struct QuadTwiddle {
  __m128 c;
  __m128 s;
};

// Each (c, s) pair is adjacent in the table: two pairs per register, then
// the c and s lanes picked out.
inline __m128 LoadTwoPairs(const float* first, const float* second) {
  const __m128 low = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(first));
  return _mm_loadh_pi(low, reinterpret_cast<const __m64*>(second));
}

inline QuadTwiddle GatherTwiddle(const float* w, int32_t t0, int32_t step, int32_t pair) {
  const float* e0 = w + 6 * t0 + 2 * pair;
  const int32_t stride = 6 * step;
  const __m128 p01 = LoadTwoPairs(e0, e0 + stride);
  const __m128 p23 = LoadTwoPairs(e0 + 2 * stride, e0 + 3 * stride);
  return {_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)),
          _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1))};
}

struct StageTwiddles {
  QuadTwiddle w1, w2, w3;
};

inline StageTwiddles GatherStage(const float* w, int32_t t0, int32_t step) {
  return {GatherTwiddle(w, t0, step, 0), GatherTwiddle(w, t0, step, 1),
          GatherTwiddle(w, t0, step, 2)};
}

// The sums and differences of a radix-4 butterfly whose inputs are already
// multiplied: outputs a + c, b - i d, a - c, b + i d.
inline void Combine4(Quad& x0, Quad& x1, Quad& x2, Quad& x3) {
  const Quad a = AddQ(x0, x1), b = SubQ(x0, x1), c = AddQ(x2, x3), d = SubQ(x2, x3);
  x0 = AddQ(a, c);
  x1 = {_mm_add_ps(b.re, d.im), _mm_sub_ps(b.im, d.re)};
  x2 = SubQ(a, c);
  x3 = {_mm_sub_ps(b.re, d.im), _mm_add_ps(b.im, d.re)};
}

// One radix-4 butterfly on four lanes: x1 by w^2t, x2 by w^t, x3 by w^3t,
// lanes under `keep` unmultiplied.
inline void Butterfly4(Quad& x0, Quad& x1, Quad& x2, Quad& x3, const StageTwiddles& w,
                       bool anyKept, __m128 keep) {
  Quad y1 = MulQ(x1, w.w2.c, w.w2.s);
  Quad y2 = MulQ(x2, w.w1.c, w.w1.s);
  Quad y3 = MulQ(x3, w.w3.c, w.w3.s);
  if (anyKept) {
    y1 = SelectQ(keep, x1, y1);
    y2 = SelectQ(keep, x2, y2);
    y3 = SelectQ(keep, x3, y3);
  }
  x1 = y1, x2 = y2, x3 = y3;
  Combine4(x0, x1, x2, x3);
}

inline void Transpose(Quad& a, Quad& b, Quad& c, Quad& d) {
  _MM_TRANSPOSE4_PS(a.re, b.re, c.re, d.re);
  _MM_TRANSPOSE4_PS(a.im, b.im, c.im, d.im);
}

// The stages of span 4 and 16 together, 16 points at a time: the span-4
// groups are the four registers of a block, so one transposition turns them
// into the positions of the span-16 stage.
void Spans4And16(float* re, float* im, int32_t n, const float* twiddles) {
  const StageTwiddles w = GatherStage(twiddles, 0, n / 16);
  const __m128 keep = FirstLaneMask();
  for (int32_t block = 0; block < n; block += 16) {
    Quad x0 = LoadQuad(re, im, block), x1 = LoadQuad(re, im, block + 4);
    Quad x2 = LoadQuad(re, im, block + 8), x3 = LoadQuad(re, im, block + 12);
    Transpose(x0, x1, x2, x3);
    Combine4(x0, x1, x2, x3);
    Transpose(x0, x1, x2, x3);
    Butterfly4(x0, x1, x2, x3, w, true, keep);
    StoreQuad(re, im, block, x0);
    StoreQuad(re, im, block + 4, x1);
    StoreQuad(re, im, block + 8, x2);
    StoreQuad(re, im, block + 12, x3);
  }
}

// A radix-4 stage of span 64 or more; each set of four twiddles serves every
// group of the stage.
void Radix4StageQuads(float* re, float* im, int32_t n, int32_t span, const float* twiddles) {
  const int32_t quarter = span / 4;
  const int32_t step = n / span;
  const __m128 keep = FirstLaneMask();
  for (int32_t j = 0; j < quarter; j += 4) {
    const StageTwiddles w = GatherStage(twiddles, j * step, step);
    for (int32_t group = j; group < n; group += span) {
      Quad x0 = LoadQuad(re, im, group), x1 = LoadQuad(re, im, group + quarter);
      Quad x2 = LoadQuad(re, im, group + 2 * quarter), x3 = LoadQuad(re, im, group + 3 * quarter);
      Butterfly4(x0, x1, x2, x3, w, j == 0, keep);
      StoreQuad(re, im, group, x0);
      StoreQuad(re, im, group + quarter, x1);
      StoreQuad(re, im, group + 2 * quarter, x2);
      StoreQuad(re, im, group + 3 * quarter, x3);
    }
  }
}

// The closing radix-2 pass of an odd order: v' = v w^k, with w^(N/4 + l)
// = -i w^l so that only the first quarter of the table is read; k = 0 and
// k = N/4 are not multiplied.
void Radix2Final(float* re, float* im, int32_t n, const float* twiddles) {
  const int32_t half = n / 2;
  const int32_t quarter = n / 4;
  const __m128 keep = FirstLaneMask();
  for (int32_t k = 0; k < quarter; k += 4) {
    const QuadTwiddle w = GatherTwiddle(twiddles, k, 1, 0);
    const Quad v0 = LoadQuad(re, im, half + k), v1 = LoadQuad(re, im, half + quarter + k);
    Quad p0 = MulQ(v0, w.c, w.s), p1 = MulQ(v1, w.c, w.s);
    if (k == 0) p0 = SelectQ(keep, v0, p0), p1 = SelectQ(keep, v1, p1);
    p1 = RotateQ(p1);
    const Quad u0 = LoadQuad(re, im, k), u1 = LoadQuad(re, im, quarter + k);
    StoreQuad(re, im, k, AddQ(u0, p0));
    StoreQuad(re, im, half + k, SubQ(u0, p0));
    StoreQuad(re, im, quarter + k, AddQ(u1, p1));
    StoreQuad(re, im, half + quarter + k, SubQ(u1, p1));
  }
}

// Bit reversal by whole groups: the two adjacent points 2k, 2k + 1 and
// n/2 + 2k, n/2 + 2k + 1 of a group are read as two pairs and written as two
// interleaved pairs. Every point of a listed pair of groups is read before
// any is written, so the same walk permutes in place.
inline __m128 LoadPair(const float* p) {
  return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p));
}

inline void StorePairs(float* low, float* high, __m128 v) {
  _mm_storel_pi(reinterpret_cast<__m64*>(low), v);
  _mm_storeh_pi(reinterpret_cast<__m64*>(high), v);
}

void BitReverseGroups(const float* src, float* dst, int32_t n, const int32_t* table) {
  const int32_t h = n / 2;
  int32_t at = 0;
  for (; table[at] != 0; at += 2) {
    const int32_t g = table[at] / 2, e = table[at + 1] / 2;
    const __m128 fromG = _mm_unpacklo_ps(LoadPair(src + g), LoadPair(src + h + g));
    const __m128 fromE = _mm_unpacklo_ps(LoadPair(src + e), LoadPair(src + h + e));
    StorePairs(dst + e, dst + h + e, fromG);
    StorePairs(dst + g, dst + h + g, fromE);
  }
  do {
    const int32_t g = table[at] / 2;
    StorePairs(dst + g, dst + h + g, _mm_unpacklo_ps(LoadPair(src + g), LoadPair(src + h + g)));
  } while (table[++at] != 0);
}

void ScaleSplit(const FftPlanRecord* plan, float* re, float* im, int32_t n) {
  if (plan->scaleForward == 0) return;
  column0::Vector::ScaleFloatsInPlace(plan->scaleFactor, re, n);
  column0::Vector::ScaleFloatsInPlace(plan->scaleFactor, im, n);
}

// 1024-point blocks, each scaled, then combined into n points.
void BlocksCombined(const FftPlanRecord* plan, float* re, float* im, int32_t n) {
  for (int32_t block = 0; block < n; block += 1024) {
    column0::SplitRadix4Passes(re + block, im + block, 1024, plan->twiddles);
    ScaleSplit(plan, re + block, im + block, 1024);
  }
  column0::SplitRadix2Combine(re, im, n, 1024, plan->combineTwiddles, 256);
}

void BitReverseInto(const float* src, float* dst, int32_t n, const int32_t* table) {
  if (src == dst) {
    column0::BitReversePairsInPlaceF32(dst, n, table);
  } else {
    column0::BitReversePairsCopyF32(src, dst, n, table);
  }
}

}  // namespace

namespace column0 {

void BitReversePairsCopyF32(const float* src, float* dst, int32_t n, const int32_t* table) {
  if (n < 8) {
    BitReverseCopy(src, dst, n, table);
  } else {
    BitReverseGroups(src, dst, n, table);
  }
}

void BitReversePairsInPlaceF32(float* data, int32_t n, const int32_t* table) {
  if (n < 8) {
    BitReverseInPlace(data, n, table);
  } else {
    BitReverseGroups(data, data, n, table);
  }
}

void SplitRadix4Passes(float* re, float* im, int32_t n, const float* twiddles) {
  Spans4And16(re, im, n, twiddles);
  for (int32_t span = 64; span <= n; span *= 4) Radix4StageQuads(re, im, n, span, twiddles);
  if ((__builtin_ctz(static_cast<uint32_t>(n)) & 1) != 0) Radix2Final(re, im, n, twiddles);
}

void SplitLargeFft(const FftPlanRecord* plan, const float* srcRe, const float* srcIm,
                   float* dstRe, float* dstIm, int32_t order, float* work) {
  const int32_t n = int32_t{1} << order;
  BitReverseInto(srcRe, dstRe, n, plan->bitReverseTable);
  BitReverseInto(srcIm, dstIm, n, plan->bitReverseTable);
  if (FourStepTable[order] != 0) {
    SplitFourStepFft(plan, dstRe, dstIm, order, 0, work);
  } else {
    BlocksCombined(plan, dstRe, dstIm, n);
  }
}

void SplitFourStepFft(const FftPlanRecord* plan, float* re, float* im, int32_t order,
                      int32_t depth, float* work) {
  const int32_t a = FourStepTable[order];
  const int32_t rows = int32_t{1} << a;
  const int32_t columnOrder = order - a;
  const int32_t columns = int32_t{1} << columnOrder;

  // Rows: each sub-array holds one decimated sequence in bit-reversed order.
  for (int32_t r = 0; r < rows; ++r) {
    float* rowRe = re + int64_t{r} * columns;
    float* rowIm = im + int64_t{r} * columns;
    if (columnOrder <= 10) {
      SplitRadix4Passes(rowRe, rowIm, columns, plan->twiddles);
      ScaleSplit(plan, rowRe, rowIm, columns);
    } else if (FourStepTable[columnOrder] != 0) {
      SplitFourStepFft(plan, rowRe, rowIm, columnOrder, depth + 1, work);
    } else {
      BlocksCombined(plan, rowRe, rowIm, columns);
    }
  }

  // Columns, four at a time through the work buffers; the rows lie in
  // bit-reversed order, so the column passes leave natural order.
  const float* cross = plan->crossTwiddles[depth];
  const SplitArray x{re, im};
  for (int32_t i = 0; i < columns; i += 4) {
    for (int32_t j = 0; j < rows; ++j, cross += 8) {
      for (int32_t l = 0; l < 4; ++l) {
        const Cpx v = Forward::Mul(x.Load(int64_t{j} * columns + i + l), cross[2 * l], cross[2 * l + 1]);
        InterleavedArray{work + 2 * rows * l}.Store(j, v);
      }
    }
    for (int32_t l = 0; l < 4; ++l) Radix4PassesForward(work + 2 * rows * l, rows, plan->columnTwiddles[depth]);
    for (int32_t k = 0; k < rows; ++k) {
      for (int32_t l = 0; l < 4; ++l) {
        x.Store(int64_t{k} * columns + i + l, InterleavedArray{work + 2 * rows * l}.Load(k));
      }
    }
  }
}

void SplitRadix2Combine(float* re, float* im, int32_t n, int32_t a, const float* combine,
                        int32_t strip) {
  Radix2CombinePasses<Forward>(SplitArray{re, im}, n, a, combine, strip);
}

}  // namespace column0
