// The radix-4 passes of 16 to 1024 points on split arrays, four butterflies
// per step, read straight from the natural-order source. SplitRadix4Passes,
// which wants its data bit-reversed in place, still serves the rows and
// blocks of orders 11 and up.
//
// Point p of a pass (an index into the bit-reversed array) has the bits
// p[m-1] .. p[0], m = log2 n; the radix-4 stage of span 4^s combines over
// bits 2s-1 and 2s-2, the closing radix-2 pass of an odd m over bit m-1. A
// register whose lanes are the four values of bits m-1 and m-2 serves every
// stage that does not combine over those bits, with one twiddle for all its
// lanes; and four consecutive floats of the natural-order source are just
// such a register, as the bit reversal takes source bits 0 and 1 to p[m-1]
// and p[m-2]. So these stages run in that "lane layout", straight from the
// source, and one transposition before the last one or two stages brings the
// points into natural order with lanes p[1], p[0], as the output wants them.
//
// The lane layout stores slot p[m-3] .. p[0] (a register) at a float offset
// chosen so that the last stages read the registers of one step from the
// same places they write it to: p[1] p[0] with the stride n/4 (even m) or n/8
// (odd m, whose top slot bit p[m-3] goes to n/2), the other bits in place.
#include <emmintrin.h>

#include <array>

#include "dsp/core/fft_quads.h"
#include "dsp/core/fft_split_engine.h"

namespace {

constexpr int32_t Log2(int32_t n) { return __builtin_ctz(static_cast<uint32_t>(n)); }

constexpr bool Odd(int32_t n) { return (Log2(n) & 1) != 0; }

// The lane layout's slots repeat n/2 further on for odd m.
constexpr int32_t Halves(int32_t n) { return Odd(n) ? 2 : 1; }

struct LaneLayout {
  explicit LaneLayout(int32_t n)
      : lowStride(Odd(n) ? n / 8 : n / 4),
        naturalMask((Odd(n) ? n / 8 : n / 4) - 4),
        topMask(Odd(n) ? n / 8 : 0) {}
  int32_t Offset(int32_t slot) const {
    return (slot & naturalMask) + (slot & 3) * lowStride + (slot & topMask) * 4;
  }

  int32_t lowStride;
  int32_t naturalMask;
  int32_t topMask;
};

// The reversal of the m - 4 bits of Span4FromNatural's c at the longest
// length; shorter lengths shift it down.
constexpr int32_t kSlotBits = column0::kLargestSingleRunOrder - 4;
constexpr auto kReverseSlots = [] {
  std::array<int8_t, 1 << kSlotBits> r{};
  for (int32_t k = 0; k < (1 << kSlotBits); ++k) {
    for (int32_t bit = 0; bit < kSlotBits; ++bit) {
      r[size_t(k)] = int8_t(r[size_t(k)] | ((k >> bit) & 1) << (kSlotBits - 1 - bit));
    }
  }
  return r;
}();

// The span-4 stage, straight from the source: the four registers of slots
// 4c + p[1] p[0] are the source floats 4 rev(c) + rev(p[1] p[0]) n/4 on, rev(c)
// reversing the m - 4 bits of c. Slot 4c lies at 4c, for odd m less n/8 and
// plus n/2 from c = n/32 on.
[[gnu::always_inline]] inline void Span4FromNatural(const float* srcRe, const float* srcIm,
                                                    float* re, float* im, int32_t n,
                                                    const LaneLayout& layout) {
  const int32_t shift = column0::kLargestSingleRunOrder - Log2(n);
  const int64_t q = n / 4, s = layout.lowStride;
  const int32_t perHalf = n / 16 / Halves(n);
  for (int32_t half = 0; half < Halves(n); ++half) {
    float* r = re + half * (n / 2);
    float* i = im + half * (n / 2);
    for (int32_t c = 0; c < perHalf; ++c, r += 4, i += 4) {
      const int64_t from = 4 * (kReverseSlots[size_t(half * perHalf + c)] >> shift);
      const float* sr = srcRe + from;
      const float* si = srcIm + from;
      Quad x0 = LoadQuad(sr, si, 0), x1 = LoadQuad(sr, si, 2 * q);
      Quad x2 = LoadQuad(sr, si, q), x3 = LoadQuad(sr, si, 3 * q);
      Radix4Combine<Forward>(x0, x1, x2, x3);
      StoreQuad(r, i, 0, x0), StoreQuad(r, i, s, x1);
      StoreQuad(r, i, 2 * s, x2), StoreQuad(r, i, 3 * s, x3);
    }
  }
}

// One butterfly of a lane stage on the registers at p, p + q, p + 2q, p + 3q.
template <bool Multiplied>
[[gnu::always_inline]] inline void LaneButterfly(float* re, float* im, int32_t q,
                                                 const StageTwiddles& w) {
  Quad x0 = LoadQuad(re, im, 0), x1 = LoadQuad(re, im, q);
  Quad x2 = LoadQuad(re, im, 2 * q), x3 = LoadQuad(re, im, 3 * q);
  if constexpr (Multiplied) {
    Butterfly(x0, x1, x2, x3, w);
  } else {
    Radix4Combine<Forward>(x0, x1, x2, x3);
  }
  StoreQuad(re, im, 0, x0), StoreQuad(re, im, q, x1);
  StoreQuad(re, im, 2 * q, x2), StoreQuad(re, im, 3 * q, x3);
}

// A radix-4 stage of span 16 or more in the lane layout: position j of
// every group of the stage takes the twiddles of entry j n / span in every
// lane, and position 0 is not multiplied. The groups are the slots above
// the span: in place below lowStride, and for odd m again n/2 further on.
template <bool Multiplied>
[[gnu::always_inline]] inline void LanePosition(float* re, float* im, int32_t n, int32_t span,
                                                const StageTwiddles& w, const LaneLayout& layout,
                                                int32_t at) {
  for (int32_t t = 0; t < Halves(n); ++t) {
    float* r = re + at + t * (n / 2);
    float* i = im + at + t * (n / 2);
    for (int32_t g = 0; g < layout.lowStride; g += span) {
      LaneButterfly<Multiplied>(r + g, i + g, span / 4, w);
    }
  }
}

[[gnu::always_inline]] inline void LaneStage(float* re, float* im, int32_t n, int32_t span,
                                             const float* twiddles, const LaneLayout& layout) {
  LanePosition<false>(re, im, n, span, StageTwiddles{}, layout, 0);
  for (int32_t j = 1; j < span / 4; ++j) {
    LanePosition<true>(re, im, n, span, BroadcastStage(twiddles, j * (n / span)), layout,
                       layout.Offset(j));
  }
}

// Even m: the radix-4 stage of span n at positions 4u to 4u + 3. The lane
// registers of slots 4u + p[1] p[0] transposed are the points p[m-1] p[m-2]
// = 0, 2, 1, 3 of those positions.
template <bool First>
[[gnu::always_inline]] inline void LastSpanStep(const float* inRe, const float* inIm, float* re,
                                                float* im, int32_t n, const float* twiddles,
                                                int32_t u) {
  const int32_t q = n / 4, i = 4 * u;
  Quad x0 = LoadQuad(inRe, inIm, i), x2 = LoadQuad(inRe, inIm, i + q);
  Quad x1 = LoadQuad(inRe, inIm, i + 2 * q), x3 = LoadQuad(inRe, inIm, i + 3 * q);
  Transpose(x0, x2, x1, x3);
  Butterfly<Forward, First>(x0, x1, x2, x3, GatherStage(twiddles, i, 1));
  StoreQuad(re, im, i, x0), StoreQuad(re, im, i + q, x1);
  StoreQuad(re, im, i + 2 * q, x2), StoreQuad(re, im, i + 3 * q, x3);
}

// Odd m: the radix-4 stage of span n/2 and the radix-2 pass at positions 4u
// to 4u + 3 of the eighths of the array. The slots p[m-3], 4u + p[1] p[0]
// transposed give, for p[m-3] = s, the points p[m-1] + 2 p[m-2] of s: the
// radix-4 inputs x[2h + s] of group g lie in register g + 2h. The radix-2
// pass takes w^k, k = i n/8 + j, as w^j and w^(n/8 + j) for i = 0, 1 and as
// -i times them for i = 2, 3; k = 0 and k = n/4 are not multiplied.
template <bool First>
[[gnu::always_inline]] inline void LastTwoStagesStep(const float* inRe, const float* inIm,
                                                     float* re, float* im, int32_t n,
                                                     const float* twiddles, int32_t u) {
  const int32_t e = n / 8, i = 4 * u;
  Quad a[8];
#pragma GCC unroll 8
  for (int32_t k = 0; k < 8; ++k) a[k] = LoadQuad(inRe, inIm, i + k * e);
  Transpose(a[0], a[1], a[2], a[3]);
  Transpose(a[4], a[5], a[6], a[7]);
  // Each twiddle is gathered where its two products are taken, which keeps
  // fewer registers live.
  auto multiply = [&](int32_t pair, Quad& x, Quad& y) {
    const QuadTwiddle w = GatherTwiddle(twiddles, 2 * i, 2, pair);
    x = MulKeepingFirst<Forward, First>(x, w), y = MulKeepingFirst<Forward, First>(y, w);
  };
  multiply(1, a[4], a[5]);
  multiply(0, a[2], a[3]);
  multiply(2, a[6], a[7]);
  Radix4Combine<Forward>(a[0], a[4], a[2], a[6]);
  Radix4Combine<Forward>(a[1], a[5], a[3], a[7]);
  const QuadTwiddle low = GatherTwiddle(twiddles, i, 1, 0),
                    high = GatherTwiddle(twiddles, e + i, 1, 0);
  const Quad v[4] = {MulKeepingFirst<Forward, First>(a[1], low),
                     MulKeepingFirst<Forward, false>(a[5], high),
                     Forward::Rotate(MulKeepingFirst<Forward, First>(a[3], low)),
                     Forward::Rotate(MulKeepingFirst<Forward, false>(a[7], high))};
  const Quad y[4] = {a[0], a[4], a[2], a[6]};
#pragma GCC unroll 4
  for (int32_t k = 0; k < 4; ++k) {
    StoreQuad(re, im, i + k * e, Add(y[k], v[k]));
    StoreQuad(re, im, i + (k + 4) * e, Sub(y[k], v[k]));
  }
}

// The whole passes from the natural-order source through the lane layout
// (laneRe, laneIm, which may be the destination) into natural order in the
// destination; each length has its own instance, so that every stride and
// count is a constant.
template <int32_t N>
void PassesOfLength(const float* srcRe, const float* srcIm, float* laneRe, float* laneIm,
                    float* dstRe, float* dstIm, const float* twiddles) {
  const LaneLayout layout(N);
  Span4FromNatural(srcRe, srcIm, laneRe, laneIm, N, layout);
  for (int32_t span = 16; span <= (Odd(N) ? N / 8 : N / 4); span *= 4) {
    LaneStage(laneRe, laneIm, N, span, twiddles, layout);
  }
  if (Odd(N)) {
    LastTwoStagesStep<true>(laneRe, laneIm, dstRe, dstIm, N, twiddles, 0);
    for (int32_t u = 1; u < N / 32; ++u) {
      LastTwoStagesStep<false>(laneRe, laneIm, dstRe, dstIm, N, twiddles, u);
    }
  } else {
    LastSpanStep<true>(laneRe, laneIm, dstRe, dstIm, N, twiddles, 0);
    for (int32_t u = 1; u < N / 16; ++u) {
      LastSpanStep<false>(laneRe, laneIm, dstRe, dstIm, N, twiddles, u);
    }
  }
}

// A direct call per length: the effect's path makes no indirect call.
void PassesFromNatural(const float* srcRe, const float* srcIm, float* laneRe, float* laneIm,
                       float* dstRe, float* dstIm, int32_t n, const float* twiddles) {
  static_assert(column0::kLargestSingleRunLength == 1024, "a case for every length");
  switch (n) {
    case 16: return PassesOfLength<16>(srcRe, srcIm, laneRe, laneIm, dstRe, dstIm, twiddles);
    case 32: return PassesOfLength<32>(srcRe, srcIm, laneRe, laneIm, dstRe, dstIm, twiddles);
    case 64: return PassesOfLength<64>(srcRe, srcIm, laneRe, laneIm, dstRe, dstIm, twiddles);
    case 128: return PassesOfLength<128>(srcRe, srcIm, laneRe, laneIm, dstRe, dstIm, twiddles);
    case 256: return PassesOfLength<256>(srcRe, srcIm, laneRe, laneIm, dstRe, dstIm, twiddles);
    case 512: return PassesOfLength<512>(srcRe, srcIm, laneRe, laneIm, dstRe, dstIm, twiddles);
    case 1024: return PassesOfLength<1024>(srcRe, srcIm, laneRe, laneIm, dstRe, dstIm, twiddles);
  }
  __builtin_unreachable();
}

// An array transformed in place keeps its lane layout in a spare area, as
// the source points are read in another order than the layout is written.
[[gnu::noinline]] void PassesThroughSpare(const float* srcRe, const float* srcIm, float* dstRe,
                                          float* dstIm, int32_t n, const float* twiddles) {
  alignas(16) float spare[2][column0::kLargestSingleRunLength];
  PassesFromNatural(srcRe, srcIm, srcRe == dstRe ? spare[0] : dstRe,
                    srcIm == dstIm ? spare[1] : dstIm, dstRe, dstIm, n, twiddles);
}

}  // namespace

namespace column0 {

void SplitRadix4PassesFromNatural(const float* srcRe, const float* srcIm, float* dstRe,
                                  float* dstIm, int32_t n, const float* twiddles) {
  if (srcRe == dstRe || srcIm == dstIm) {
    PassesThroughSpare(srcRe, srcIm, dstRe, dstIm, n, twiddles);
  } else {
    PassesFromNatural(srcRe, srcIm, dstRe, dstIm, dstRe, dstIm, n, twiddles);
  }
}

}  // namespace column0
