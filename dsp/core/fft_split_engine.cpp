#include "dsp/core/fft_split_engine.h"

#include <emmintrin.h>

#include "dsp/core/fft_four_step.h"
#include "dsp/core/fft_quads.h"
#include "dsp/core/vector_ops.h"

namespace {

// The stages of span 4 and 16 together, 16 points at a time: the span-4
// groups are the four registers of a block, so one transposition turns them
// into the positions of the span-16 stage.
void Spans4And16(float* re, float* im, int32_t n, const float* twiddles) {
  const StageTwiddles w = GatherStage(twiddles, 0, n / 16);
  for (int32_t block = 0; block < n; block += 16) {
    Quad x0 = LoadQuad(re, im, block), x1 = LoadQuad(re, im, block + 4);
    Quad x2 = LoadQuad(re, im, block + 8), x3 = LoadQuad(re, im, block + 12);
    Transpose(x0, x1, x2, x3);
    Radix4Combine<Forward>(x0, x1, x2, x3);
    Transpose(x0, x1, x2, x3);
    Butterfly<Forward, true>(x0, x1, x2, x3, w);
    StoreQuad(re, im, block, x0);
    StoreQuad(re, im, block + 4, x1);
    StoreQuad(re, im, block + 8, x2);
    StoreQuad(re, im, block + 12, x3);
  }
}

// Positions j to j + 3 of every group of a radix-4 stage of span 64 or more.
template <bool First>
void Radix4Positions(float* re, float* im, int32_t n, int32_t span, const float* twiddles, int32_t j) {
  const int32_t quarter = span / 4;
  const StageTwiddles w = GatherStage(twiddles, j * (n / span), n / span);
  for (int32_t group = j; group < n; group += span) {
    Quad x0 = LoadQuad(re, im, group), x1 = LoadQuad(re, im, group + quarter);
    Quad x2 = LoadQuad(re, im, group + 2 * quarter), x3 = LoadQuad(re, im, group + 3 * quarter);
    Butterfly<Forward, First>(x0, x1, x2, x3, w);
    StoreQuad(re, im, group, x0);
    StoreQuad(re, im, group + quarter, x1);
    StoreQuad(re, im, group + 2 * quarter, x2);
    StoreQuad(re, im, group + 3 * quarter, x3);
  }
}

// A radix-4 stage of span 64 or more; each set of four twiddles serves every
// group of the stage.
void Radix4StageQuads(float* re, float* im, int32_t n, int32_t span, const float* twiddles) {
  Radix4Positions<true>(re, im, n, span, twiddles, 0);
  for (int32_t j = 4; j < span / 4; j += 4) Radix4Positions<false>(re, im, n, span, twiddles, j);
}

// The closing radix-2 pass of an odd order: v' = v w^k, with w^(N/4 + l)
// = -i w^l so that only the first quarter of the table is read; k = 0 and
// k = N/4 are not multiplied.
template <bool First>
void Radix2Positions(float* re, float* im, int32_t n, const float* twiddles, int32_t k) {
  const int32_t half = n / 2, quarter = n / 4;
  const QuadTwiddle w = GatherTwiddle(twiddles, k, 1, 0);
  const Quad v0 = LoadQuad(re, im, half + k), v1 = LoadQuad(re, im, half + quarter + k);
  const Quad p0 = MulKeepingFirst<Forward, First>(v0, w);
  const Quad p1 = Forward::Rotate(MulKeepingFirst<Forward, First>(v1, w));
  const Quad u0 = LoadQuad(re, im, k), u1 = LoadQuad(re, im, quarter + k);
  StoreQuad(re, im, k, Add(u0, p0));
  StoreQuad(re, im, half + k, Sub(u0, p0));
  StoreQuad(re, im, quarter + k, Add(u1, p1));
  StoreQuad(re, im, half + quarter + k, Sub(u1, p1));
}

void Radix2Final(float* re, float* im, int32_t n, const float* twiddles) {
  Radix2Positions<true>(re, im, n, twiddles, 0);
  for (int32_t k = 4; k < n / 4; k += 4) Radix2Positions<false>(re, im, n, twiddles, k);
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

struct SplitForward {
  using Array = SplitArray;
  using Dir = Forward;
  static void Passes(SplitArray x, int32_t n, const float* twiddles) {
    column0::SplitRadix4Passes(x.re, x.im, n, twiddles);
  }
  static void Scale(const FftPlanRecord* plan, SplitArray x, int32_t n) {
    if (plan->scaleForward == 0) return;
    column0::Vector::ScaleFloatsInPlace(plan->scaleFactor, x.re, n);
    column0::Vector::ScaleFloatsInPlace(plan->scaleFactor, x.im, n);
  }
};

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

// Flattened, as the stages are hot loops that the inliner left apart once
// this file held the four-step driver too.
[[gnu::flatten]] void SplitRadix4Passes(float* re, float* im, int32_t n, const float* twiddles) {
  Spans4And16(re, im, n, twiddles);
  for (int32_t span = 64; span <= n; span *= 4) Radix4StageQuads(re, im, n, span, twiddles);
  if ((__builtin_ctz(static_cast<uint32_t>(n)) & 1) != 0) Radix2Final(re, im, n, twiddles);
}

void SplitLargeFft(const FftPlanRecord* plan, const float* srcRe, const float* srcIm,
                   float* dstRe, float* dstIm, int32_t order, float* work) {
  const int32_t n = int32_t{1} << order;
  BitReverseInto(srcRe, dstRe, n, plan->bitReverseTable);
  BitReverseInto(srcIm, dstIm, n, plan->bitReverseTable);
  WholeTransform<SplitForward>(plan, SplitArray{dstRe, dstIm}, order, 0, work);
}

}  // namespace column0
