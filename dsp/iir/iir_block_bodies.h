// The block kernels of columns 1 to 3, one body per scheme for every sample
// type: a numerator pass that forms each output's feed-forward sum into the
// work array w, and a recursion pass that adds the feedback four outputs per
// step through the look-ahead rows. Integer inputs convert exactly as they
// are loaded; integer outputs are stored as they are produced.
//
// Real tables: tapsX4 groups of four copies of bk; look-ahead rows of four
// floats, rows 0..N-1 for the past outputs y[m-1-j], rows N..N+2 for
// w[m..m+2] (w[m+3] enters lane 3 with weight 1).
// Complex tables: per tap bk the rows (bk.re x4) and (-bk.im, bk.im, -bk.im,
// bk.im); per past output y[t-1-k] (and, last, for w[t]) a block of four rows
// (g0.re, g0.im, g1.re, g1.im), (-g0.im, g0.re, -g1.im, g1.re),
// (g2.re, g2.im, g3.re, g3.im), (-g2.im, g2.re, -g3.im, g3.re) holding its
// weights g0..g3 in y[t..t+3].
#pragma once

#include <pmmintrin.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "dsp/iir/iir_kernel_constants.h"
#include "dsp/iir/iir_lanes.h"
#include "dsp/iir/iir_sample_conversion.h"

namespace {

// ---- Integer outputs ------------------------------------------------------

// Outputs times 2^-scaleExponent in float, saturated (a NaN to the lower
// limit) and rounded in the current rounding mode.
struct S16Output {
  int16_t* out = nullptr;  // indexed like y
  float factor = 1.0f;
  __m128 lower{};
  __m128 upper{};

  S16Output() = default;
  S16Output(int16_t* o, int32_t scaleExponent, const IirKernelConstantBlock& k)
      : out(o), factor(FloatScale(scaleExponent)) {
    const __m128 limits =
        _mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(k.s16Limits32)));
    lower = Broadcast<0>(limits);
    upper = Broadcast<1>(limits);
  }

  // max first: a NaN lane gives the lower limit.
  __m128i Convert(__m128 v) const {
    const __m128 clamped = _mm_min_ps(_mm_max_ps(_mm_mul_ps(v, _mm_set1_ps(factor)), lower), upper);
    const __m128i words = _mm_cvtps_epi32(clamped);
    return _mm_packs_epi32(words, words);
  }
  void Store4(int64_t at, __m128 v) const {
    const int64_t bits = _mm_cvtsi128_si64(Convert(v));
    std::memcpy(out + at, &bits, sizeof bits);
  }
  void Store2(int64_t at, __m128 v) const {
    const int32_t bits = _mm_cvtsi128_si32(Convert(v));
    std::memcpy(out + at, &bits, sizeof bits);
  }
  void Store1(int64_t at, float v) const {
    const int16_t word = static_cast<int16_t>(_mm_cvtsi128_si32(Convert(_mm_set_ss(v))));
    std::memcpy(out + at, &word, sizeof word);
  }
};

// Every body takes the dispatch column as its first template argument, so
// that each column's kernels are functions of their own.

template <typename Column>
S16Output ColumnS16Output(int16_t* out, int32_t scaleExponent) {
  return S16Output(out, scaleExponent, IirColumnConstants<Column>::IirKernelConstants);
}

// The block bodies take small orders as a template argument, so that their
// taps or rows stay in registers; kAnyOrder reads the order at run time.
constexpr int32_t kAnyOrder = -1;

// body(std::integral_constant<int32_t, order>) for an order from First to
// Last, body(std::integral_constant<int32_t, kAnyOrder>) for any other.
template <int32_t First, int32_t Last, typename Body>
void WithFixedOrder(int32_t order, const Body& body) {
  if constexpr (First > Last) {
    body(std::integral_constant<int32_t, kAnyOrder>{});
  } else if (order == First) {
    body(std::integral_constant<int32_t, First>{});
  } else {
    WithFixedOrder<First + 1, Last>(order, body);
  }
}

// Rows (or tap groups) 0..Held-1 loaded once, the others read as needed.
template <int32_t Held>
class HeldRows {
 public:
  explicit HeldRows(const float* rows) : rows_(rows) {
    for (int32_t j = 0; j < Held; ++j) held_[j] = _mm_load_ps(rows + 4 * j);
  }
  __m128 operator()(int32_t j) const {
    if constexpr (Held > 0) return held_[j];
    return _mm_load_ps(rows_ + 4 * int64_t{j});
  }

 private:
  const float* rows_;
  __m128 held_[Held > 0 ? Held : 1];
};

// ---- Real numerator -------------------------------------------------------

// w[i] = bN x[i] + b(N-1) x[i+1] + ... + b0 x[i+N], four outputs per step.
// Up to order 3 the windows are summed oldest first; from order 4 on the taps
// are taken four at a time into an accumulator, each group as
// (p0 + p1) + (p3 + p2), and the last one to three taps as one more group;
// single outputs then sum their products one by one from 0.
template <typename Column, typename Src, int32_t FixedOrder>
void RealNumeratorOf(const Src* x, float* w, int64_t count, const float* tapsX4,
                     int32_t runtimeOrder) {
  const int32_t order = FixedOrder == kAnyOrder ? runtimeOrder : FixedOrder;
  const HeldRows<FixedOrder + 1> tap(tapsX4);
  const auto b = [tapsX4](int32_t k) { return tapsX4[4 * int64_t{k}]; };
  const auto product = [&](int64_t i, int32_t j) {
    return _mm_mul_ps(Load4(x + i + j), tap(order - j));
  };
  int64_t i = 0;
  if (order < 4) {
    for (; i + 4 <= count; i += 4) {
      __m128 acc = product(i, 0);
      for (int32_t j = 1; j <= order; ++j) acc = _mm_add_ps(acc, product(i, j));
      _mm_store_ps(w + i, acc);
    }
    for (; i < count; ++i) {
      float acc = Load1(x + i) * b(order);
      for (int32_t j = 1; j <= order; ++j) acc = acc + Load1(x + i + j) * b(order - j);
      w[i] = acc;
    }
    return;
  }
  for (; i + 4 <= count; i += 4) {
    __m128 acc = _mm_setzero_ps();
    int32_t j = 0;
    for (; j + 4 <= order + 1; j += 4) {
      const __m128 front = _mm_add_ps(product(i, j), product(i, j + 1));
      const __m128 back = _mm_add_ps(product(i, j + 3), product(i, j + 2));
      acc = _mm_add_ps(acc, _mm_add_ps(front, back));
    }
    const int32_t rest = order + 1 - j;
    if (rest == 1) acc = _mm_add_ps(acc, product(i, j));
    if (rest == 2) acc = _mm_add_ps(acc, _mm_add_ps(product(i, j), product(i, j + 1)));
    if (rest == 3) {
      const __m128 group =
          _mm_add_ps(_mm_add_ps(product(i, j), product(i, j + 1)), product(i, j + 2));
      acc = _mm_add_ps(acc, group);
    }
    _mm_store_ps(w + i, acc);
  }
  for (; i < count; ++i) {
    float acc = 0.0f;
    for (int32_t j = 0; j <= order; ++j) acc = acc + Load1(x + i + j) * b(order - j);
    w[i] = acc;
  }
}

template <typename Column, typename Src>
void RealNumerator(const Src* x, float* w, int64_t count, const float* tapsX4, int32_t order) {
  WithFixedOrder<0, 3>(order, [&](auto fixed) {
    RealNumeratorOf<Column, Src, decltype(fixed)::value>(x, w, count, tapsX4, order);
  });
}

// ---- Real recursion -------------------------------------------------------

// y[N+i] = w[i] + sum_j c_j y[N+i-1-j], c_j = lane 0 of row j. Four outputs
// per step: the past outputs before the newest one to four are taken four at
// a time from the oldest, each group (p0 + p1) + (p2 + p3) added to an
// accumulator from 0; the newest r join the numerator in one expression
// (P + w0 rowN) + ((w1 rowN+1 + w2 rowN+2) + (0, 0, 0, w3)), P summing them
// oldest first, pairwise for four. Single outputs: w, then the products
// oldest first. Every output goes to y and, with an integer output, to out.
template <typename Column, bool ToS16, int32_t FixedOrder>
void RealRecursionOf(const float* w, float* y, int64_t count, const float* lookAheadRows,
                     int32_t runtimeOrder, const S16Output& out) {
  const IirKernelConstantBlock& k = IirColumnConstants<Column>::IirKernelConstants;
  const int32_t order = FixedOrder == kAnyOrder ? runtimeOrder : FixedOrder;
  const HeldRows<FixedOrder == kAnyOrder ? 0 : FixedOrder + 3> row(lookAheadRows);
  const auto past = [&](int64_t m, int32_t j) {
    return _mm_mul_ps(_mm_set1_ps(LoadF32(y + m - 1 - j)), row(j));
  };
  const __m128 mask = LoadMask(k.lastLaneMask);
  const __m128 wRow0 = row(order), wRow1 = row(order + 1), wRow2 = row(order + 2);
  const int32_t groups = (order - 1) / 4;
  const int32_t newest = order - 4 * groups;
  int64_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const int64_t m = order + i;
    __m128 acc = _mm_setzero_ps();
    for (int32_t g = 0; g < groups; ++g) {
      const int32_t j = order - 1 - 4 * g;  // row of the group's oldest output
      const __m128 front = _mm_add_ps(past(m, j), past(m, j - 1));
      const __m128 back = _mm_add_ps(past(m, j - 2), past(m, j - 3));
      acc = _mm_add_ps(acc, _mm_add_ps(front, back));
    }
    __m128 p = past(m, newest - 1);
    if (newest == 2) p = _mm_add_ps(p, past(m, 0));
    if (newest == 3) p = _mm_add_ps(_mm_add_ps(p, past(m, 1)), past(m, 0));
    if (newest == 4) p = _mm_add_ps(_mm_add_ps(p, past(m, 2)), _mm_add_ps(past(m, 1), past(m, 0)));
    const __m128 wv = _mm_load_ps(w + i);
    const __m128 head = _mm_add_ps(p, _mm_mul_ps(Broadcast<0>(wv), wRow0));
    const __m128 later =
        _mm_add_ps(_mm_mul_ps(Broadcast<1>(wv), wRow1), _mm_mul_ps(Broadcast<2>(wv), wRow2));
    __m128 v = _mm_add_ps(head, _mm_add_ps(later, _mm_and_ps(wv, mask)));
    if (groups > 0) v = _mm_add_ps(acc, v);
    Store4(y + m, v);
    if constexpr (ToS16) out.Store4(m, v);
  }
  for (; i < count; ++i) {
    const int64_t m = order + i;
    float acc = w[i];
    for (int32_t j = order - 1; j >= 0; --j) {
      acc = acc + LoadF32(y + m - 1 - j) * lookAheadRows[4 * int64_t{j}];
    }
    StoreF32(y + m, acc);
    if constexpr (ToS16) out.Store1(m, acc);
  }
}

template <typename Column, bool ToS16>
void RealRecursion(const float* w, float* y, int64_t count, const float* rows, int32_t order,
                   const S16Output& out) {
  WithFixedOrder<1, 4>(order, [&](auto fixed) {
    RealRecursionOf<Column, ToS16, decltype(fixed)::value>(w, y, count, rows, order, out);
  });
}

// ---- Biquad recursion -----------------------------------------------------

// y[2..count+1] from w and y[0], y[1], with the section's rows R0..R4:
// (y[m-2] R1 + y[m-1] R0) + ((w0 R2 + w1 R3) + (w2 R4 + (0, 0, 0, w3))), and
// single outputs (w + y[m-2] r1) + y[m-1] r0. The two latest outputs travel
// in registers; historyOnly writes y only for the last step and the single
// outputs, which is all the next call reads.
template <typename Column, bool ToS16>
void BiquadRecursion(const float* w, float* y, int64_t count, const float* rows, bool historyOnly,
                     const S16Output& out) {
  const IirKernelConstantBlock& k = IirColumnConstants<Column>::IirKernelConstants;
  const __m128 r0 = _mm_load_ps(rows), r1 = _mm_load_ps(rows + 4);
  const __m128 r2 = _mm_load_ps(rows + 8), r3 = _mm_load_ps(rows + 12), r4 = _mm_load_ps(rows + 16);
  const __m128 mask = LoadMask(k.lastLaneMask);
  __m128 older = _mm_set1_ps(LoadF32(y)), newer = _mm_set1_ps(LoadF32(y + 1));
  const int64_t steps = count / 4;
  for (int64_t s = 0; s < steps; ++s) {
    const int64_t m = 2 + 4 * s;
    const __m128 wv = _mm_load_ps(w + 4 * s);
    const __m128 history = _mm_add_ps(_mm_mul_ps(older, r1), _mm_mul_ps(newer, r0));
    const __m128 front =
        _mm_add_ps(_mm_mul_ps(Broadcast<0>(wv), r2), _mm_mul_ps(Broadcast<1>(wv), r3));
    const __m128 back = _mm_add_ps(_mm_mul_ps(Broadcast<2>(wv), r4), _mm_and_ps(wv, mask));
    const __m128 v = _mm_add_ps(history, _mm_add_ps(front, back));
    if (!historyOnly || s == steps - 1) Store4(y + m, v);
    if constexpr (ToS16) out.Store4(m, v);
    older = Broadcast<2>(v);
    newer = Broadcast<3>(v);
  }
  const float c0 = rows[0], c1 = rows[4];
  for (int64_t i = 4 * steps; i < count; ++i) {
    const int64_t m = 2 + i;
    const float v = (w[i] + LoadF32(y + m - 2) * c1) + LoadF32(y + m - 1) * c0;
    StoreF32(y + m, v);
    if constexpr (ToS16) out.Store1(m, v);
  }
}

// ---- Complex numerator ----------------------------------------------------

// w[j] = bN x[j] + ... + b0 x[j+N] in complex arithmetic, summed oldest
// first, two complex outputs per step and a last single one.
template <typename Column, typename Src, int32_t FixedOrder>
void ComplexNumeratorOf(const Src* x, float* w, int64_t count, const float* tapRows,
                        int32_t runtimeOrder) {
  const int32_t order = FixedOrder == kAnyOrder ? runtimeOrder : FixedOrder;
  const HeldRows<2 * (FixedOrder + 1)> row(tapRows);
  const auto product = [&row](int32_t tap, __m128 v) {
    return _mm_add_ps(_mm_mul_ps(v, row(2 * tap)), _mm_mul_ps(SwapParts(v), row(2 * tap + 1)));
  };
  const auto sum = [&](auto load, int64_t j) {
    __m128 acc = product(order, load(x + 2 * j));
    for (int32_t m = 1; m <= order; ++m)
      acc = _mm_add_ps(acc, product(order - m, load(x + 2 * (j + m))));
    return acc;
  };
  int64_t j = 0;
  for (; j + 2 <= count; j += 2) {
    _mm_store_ps(w + 2 * j, sum([](const Src* p) { return Load4(p); }, j));
  }
  if (j < count) StorePair(w + 2 * j, sum([](const Src* p) { return LoadPair(p); }, j));
}

template <typename Column, typename Src>
void ComplexNumerator(const Src* x, float* w, int64_t count, const float* tapRows, int32_t order) {
  WithFixedOrder<0, 3>(order, [&](auto fixed) {
    ComplexNumeratorOf<Column, Src, decltype(fixed)::value>(x, w, count, tapRows, order);
  });
}

// ---- Complex recursion ----------------------------------------------------

// y[N+j] = w[j] + sum_k c_k y[N+j-1-k] in complex arithmetic. Four outputs
// t..t+3 per step as two pairs: the past outputs' blocks oldest first, then
// w[t] through block N, w[t+1] with weight 1 into y[t+1] and through block 0
// into the upper pair, w[t+2] through block N into the upper pair, w[t+3]
// with weight 1 into y[t+3]. Single outputs: w, then the products c_k y
// oldest first, c_k being each block's first weight. historyOnly (orders 1
// and 2) carries the last outputs in registers and writes y only for the
// last two outputs of the last step and the single outputs.
template <typename Column, bool ToS16, int32_t FixedOrder>
void ComplexRecursionOf(const float* w, float* y, int64_t count, const float* blocks,
                        int32_t runtimeOrder, bool historyOnly, const S16Output& out) {
  const IirKernelConstantBlock& k = IirColumnConstants<Column>::IirKernelConstants;
  const int32_t order = FixedOrder == kAnyOrder ? runtimeOrder : FixedOrder;
  const HeldRows<FixedOrder == kAnyOrder ? 0 : 4 * (FixedOrder + 1)> row(blocks);
  const auto rowOf = [&row](int32_t block, int32_t r) { return row(4 * block + r); };
  const auto weigh = [](__m128 z, __m128 rowA, __m128 rowB) {
    return _mm_add_ps(_mm_mul_ps(Broadcast<0>(z), rowA), _mm_mul_ps(Broadcast<1>(z), rowB));
  };
  const __m128 mask = LoadMask(k.upperPairMask);
  // In registers: outputs t-2 and t-1 (lanes 0-1 and 2-3).
  __m128 latest = _mm_setzero_ps();
  if (historyOnly) {
    latest = order == 2 ? Load4(y) : _mm_movelh_ps(_mm_setzero_ps(), LoadPair(y));
  }
  const int64_t steps = count / 4;
  for (int64_t s = 0; s < steps; ++s) {
    const int64_t t = order + 4 * s;
    const auto pastOutput = [&](int32_t block) {
      if (historyOnly) return block == 0 ? _mm_movehl_ps(latest, latest) : latest;
      return LoadPair(y + 2 * (t - 1 - block));
    };
    __m128 lower = weigh(pastOutput(order - 1), rowOf(order - 1, 0), rowOf(order - 1, 1));
    __m128 upper = weigh(pastOutput(order - 1), rowOf(order - 1, 2), rowOf(order - 1, 3));
    for (int32_t block = order - 2; block >= 0; --block) {
      const __m128 z = pastOutput(block);
      lower = _mm_add_ps(lower, weigh(z, rowOf(block, 0), rowOf(block, 1)));
      upper = _mm_add_ps(upper, weigh(z, rowOf(block, 2), rowOf(block, 3)));
    }
    const __m128 w01 = _mm_load_ps(w + 8 * s), w23 = _mm_load_ps(w + 8 * s + 4);
    const __m128 w1 = _mm_movehl_ps(w01, w01);
    lower = _mm_add_ps(lower, weigh(w01, rowOf(order, 0), rowOf(order, 1)));
    lower = _mm_add_ps(lower, _mm_and_ps(w01, mask));
    upper = _mm_add_ps(upper, weigh(w01, rowOf(order, 2), rowOf(order, 3)));
    upper = _mm_add_ps(upper, weigh(w1, rowOf(0, 0), rowOf(0, 1)));
    upper = _mm_add_ps(upper, weigh(w23, rowOf(order, 0), rowOf(order, 1)));
    upper = _mm_add_ps(upper, _mm_and_ps(w23, mask));
    if (!historyOnly) {
      Store4(y + 2 * t, lower);
      Store4(y + 2 * t + 4, upper);
    } else if (s == steps - 1) {
      Store4(y + 2 * t + 4, upper);
    }
    latest = upper;
    if constexpr (ToS16) {
      out.Store4(2 * t, lower);
      out.Store4(2 * t + 4, upper);
    }
  }
  for (int64_t j = 4 * steps; j < count; ++j) {
    const int64_t t = order + j;
    __m128 acc = LoadPair(w + 2 * j);
    for (int32_t block = order - 1; block >= 0; --block) {
      acc = _mm_add_ps(acc,
                       weigh(LoadPair(y + 2 * (t - 1 - block)), rowOf(block, 0), rowOf(block, 1)));
    }
    StorePair(y + 2 * t, acc);
    if constexpr (ToS16) out.Store2(2 * t, acc);
  }
}

template <typename Column, bool ToS16>
void ComplexRecursion(const float* w, float* y, int64_t count, const float* blocks, int32_t order,
                      bool historyOnly, const S16Output& out) {
  WithFixedOrder<1, 2>(order, [&](auto fixed) {
    ComplexRecursionOf<Column, ToS16, decltype(fixed)::value>(w, y, count, blocks, order,
                                                              historyOnly, out);
  });
}

}  // namespace
