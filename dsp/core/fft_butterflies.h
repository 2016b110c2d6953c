// The butterflies, stages and combine passes that the split-array engine and
// the interleaved kernels share. Each is written once over an array accessor
// (split or interleaved) and a direction (forward, or its inverse twin with
// every twiddle conjugated and the factors -i and +i exchanged).
//
// Stored twiddles are (c, s) with s holding -sin.
#pragma once

#include <cstdint>

namespace {

// A complex value, or four of them with V = __m128 (the vector operators of
// the compiler apply lane by lane, so every lane rounds as the scalar form).
template <typename V>
struct CpxOf {
  V re;
  V im;
};
using Cpx = CpxOf<float>;

template <typename V>
inline CpxOf<V> Add(CpxOf<V> a, CpxOf<V> b) {
  return {a.re + b.re, a.im + b.im};
}
template <typename V>
inline CpxOf<V> Sub(CpxOf<V> a, CpxOf<V> b) {
  return {a.re - b.re, a.im - b.im};
}

struct Forward {
  // x w
  template <typename V>
  static CpxOf<V> Mul(CpxOf<V> x, V c, V s) {
    return {x.re * c - x.im * s, x.im * c + x.re * s};
  }
  // -i x
  template <typename V>
  static CpxOf<V> Rotate(CpxOf<V> x) {
    return {x.im, -x.re};
  }
  // b - i d and b + i d: the outputs at offsets L/4 and 3L/4 of a radix-4
  // butterfly.
  template <typename V>
  static CpxOf<V> Quarter(CpxOf<V> b, CpxOf<V> d) {
    return {b.re + d.im, b.im - d.re};
  }
  template <typename V>
  static CpxOf<V> ThreeQuarter(CpxOf<V> b, CpxOf<V> d) {
    return {b.re - d.im, b.im + d.re};
  }
  // v w8 and v w8^3 with g = cos(pi/4) and h = -sin(pi/4) as stored.
  template <typename V>
  static CpxOf<V> Eighth(CpxOf<V> v, V g) {
    return {(v.re + v.im) * g, (v.im - v.re) * g};
  }
  template <typename V>
  static CpxOf<V> ThreeEighths(CpxOf<V> v, V h) {
    return {(v.re - v.im) * h, (v.re + v.im) * h};
  }
};

struct Inverse {
  template <typename V>
  static CpxOf<V> Mul(CpxOf<V> x, V c, V s) {
    return {x.re * c + x.im * s, x.im * c - x.re * s};
  }
  template <typename V>
  static CpxOf<V> Rotate(CpxOf<V> x) {
    return {-x.im, x.re};
  }
  template <typename V>
  static CpxOf<V> Quarter(CpxOf<V> b, CpxOf<V> d) {
    return Forward::ThreeQuarter(b, d);
  }
  template <typename V>
  static CpxOf<V> ThreeQuarter(CpxOf<V> b, CpxOf<V> d) {
    return Forward::Quarter(b, d);
  }
  template <typename V>
  static CpxOf<V> Eighth(CpxOf<V> v, V g) {
    return {(v.re - v.im) * g, (v.re + v.im) * g};
  }
  template <typename V>
  static CpxOf<V> ThreeEighths(CpxOf<V> v, V h) {
    return {(v.re + v.im) * h, (v.im - v.re) * h};
  }
};

// The sums and differences of a radix-4 butterfly whose inputs are already
// multiplied: a + c, b - i d, a - c, b + i d (forward), with a = x0 + x1,
// b = x0 - x1, c = x2 + x3, d = x2 - x3.
template <typename Dir, typename V>
inline void Radix4Combine(CpxOf<V>& x0, CpxOf<V>& x1, CpxOf<V>& x2, CpxOf<V>& x3) {
  const CpxOf<V> a = Add(x0, x1), b = Sub(x0, x1), c = Add(x2, x3), d = Sub(x2, x3);
  x0 = Add(a, c);
  x1 = Dir::Quarter(b, d);
  x2 = Sub(a, c);
  x3 = Dir::ThreeQuarter(b, d);
}

// Real parts in one array, imaginary parts in another.
struct SplitArray {
  float* re;
  float* im;
  Cpx Load(int64_t i) const { return {re[i], im[i]}; }
  void Store(int64_t i, Cpx v) const { re[i] = v.re, im[i] = v.im; }
  SplitArray At(int64_t offset) const { return {re + offset, im + offset}; }
};

// (real, imaginary) pairs.
struct InterleavedArray {
  float* data;
  Cpx Load(int64_t i) const { return {data[2 * i], data[2 * i + 1]}; }
  void Store(int64_t i, Cpx v) const { data[2 * i] = v.re, data[2 * i + 1] = v.im; }
  InterleavedArray At(int64_t offset) const { return {data + 2 * offset}; }
};

// One radix-4 decimation-in-time stage of span `span` over n points, with the
// Radix4Twiddles for n. Position 0 of every group is not multiplied.
template <typename Dir, typename Array>
void Radix4Stage(Array x, int32_t n, int32_t span, const float* twiddles) {
  const int32_t quarter = span / 4;
  const int32_t step = n / span;
  for (int32_t group = 0; group < n; group += span) {
    const Array g = x.At(group);
    for (int32_t j = 0; j < quarter; ++j) {
      Cpx x0 = g.Load(j), x1 = g.Load(j + quarter), x2 = g.Load(j + 2 * quarter),
          x3 = g.Load(j + 3 * quarter);
      if (j != 0) {
        const float* w = twiddles + 6 * (j * step);
        x1 = Dir::Mul(x1, w[2], w[3]);
        x2 = Dir::Mul(x2, w[0], w[1]);
        x3 = Dir::Mul(x3, w[4], w[5]);
      }
      Radix4Combine<Dir>(x0, x1, x2, x3);
      g.Store(j, x0);
      g.Store(j + quarter, x1);
      g.Store(j + 2 * quarter, x2);
      g.Store(j + 3 * quarter, x3);
    }
  }
}

// Radix-2 passes that turn n/a consecutive a-point transforms into one of n
// points; `combine` holds n/4 twiddles w_n^j. A pass of sub-length A works in
// strips of strip/2 positions m of the first quarter of the 2A-point result,
// each with its partner A/2 + m, over every pair of sub-transforms.
template <typename Dir, typename Array>
void Radix2CombinePasses(Array x, int32_t n, int32_t a, const float* combine, int32_t strip) {
  if (n / a < 2) return;
  for (int32_t sub = a; sub < n; sub *= 2) {
    const int32_t half = sub / 2;
    const int32_t step = n / (2 * sub);
    const int32_t stripLength = strip / 2 < half ? strip / 2 : half;
    for (int32_t first = 0; first < half; first += stripLength) {
      for (int32_t z = 0; z < n; z += 2 * sub) {
        const Array u = x.At(z);
        const Array v = x.At(z + sub);
        for (int32_t m = first; m < first + stripLength; ++m) {
          const float* w = combine + 2 * (m * step);
          const Cpx v0 = Dir::Mul(v.Load(m), w[0], w[1]);
          const Cpx v1 = Dir::Rotate(Dir::Mul(v.Load(m + half), w[0], w[1]));
          const Cpx u0 = u.Load(m), u1 = u.Load(m + half);
          u.Store(m, Add(u0, v0));
          v.Store(m, Sub(u0, v0));
          u.Store(m + half, Add(u1, v1));
          v.Store(m + half, Sub(u1, v1));
        }
      }
    }
  }
}

// The bit-reversal permutation of n elements (floats of one split array, or
// interleaved complex values) driven by a BitReversePairTable: pairs of groups
// exchange their four points, group 0 and the self-reversed groups exchange
// points 2k + 1 and n/2 + 2k.
template <typename T>
void BitReverseInPlace(T* x, int32_t n, const int32_t* table) {
  if (n < 4) return;
  const int32_t h = n / 2;
  auto swap = [x](int32_t i, int32_t j) {
    const T t = x[i];
    x[i] = x[j];
    x[j] = t;
  };
  int32_t at = 0;
  for (; table[at] != 0; at += 2) {
    const int32_t g = table[at] / 2, e = table[at + 1] / 2;
    swap(g, e);
    swap(g + 1, h + e);
    swap(h + g, e + 1);
    swap(h + g + 1, h + e + 1);
  }
  do {
    const int32_t g = table[at] / 2;
    swap(g + 1, h + g);
  } while (table[++at] != 0);
}

template <typename T>
void BitReverseCopy(const T* src, T* dst, int32_t n, const int32_t* table) {
  if (n < 8) {
    dst[0] = src[0];
    dst[n - 1] = src[n - 1];
    if (n == 4) dst[1] = src[2], dst[2] = src[1];
    return;
  }
  const int32_t h = n / 2;
  int32_t at = 0;
  for (; table[at] != 0; at += 2) {
    const int32_t g = table[at] / 2, e = table[at + 1] / 2;
    dst[e] = src[g], dst[e + 1] = src[h + g];
    dst[g] = src[e], dst[g + 1] = src[h + e];
    dst[h + e] = src[g + 1], dst[h + e + 1] = src[h + g + 1];
    dst[h + g] = src[e + 1], dst[h + g + 1] = src[h + e + 1];
  }
  do {
    const int32_t g = table[at] / 2;
    dst[g] = src[g], dst[g + 1] = src[h + g];
    dst[h + g] = src[g + 1], dst[h + g + 1] = src[h + g + 1];
  } while (table[++at] != 0);
}

}  // namespace
