/*
 * Moves real responses to the frequency domain and back, and shapes them in time by convolution
 * and half-cosine fades. Both transform directions run one in-place radix-2 routine and differ in
 * the sign of the twiddle angle; the inverse then scales by 1/N, so a forward and inverse pair
 * gives the input back up to rounding.
 */
#include "tools/filter_tables/spectrum.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/filter_tables/portable_math.h"

namespace {

void TransformWithSign(Spectrum& x, double sign) {
  const size_t n = x.size();
  // Bit-reversal order: j counts along with i, but its carry runs from the top bit down. For n =
  // 8, j takes 4, 2, 6, 1, 5, 3, 7 while i goes from 1 to 7. The i < j test swaps a pair once;
  // without it the second visit would undo the first.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; (j & bit) != 0; bit >>= 1) j ^= bit;
    j |= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const size_t half = len / 2;
    std::vector<Cx> w(half);
    for (size_t k = 0; k < half; ++k) {
      const double a = sign * 2.0 * portable::Pi * double(k) / double(len);
      w[k] = {portable::Cos(a), portable::Sin(a)};
    }
    for (size_t start = 0; start < n; start += len) {
      for (size_t k = 0; k < half; ++k) {
        // The upper output is written first because both outputs need the old x[start + k].
        const Cx t = w[k] * x[start + k + half];
        x[start + k + half] = x[start + k] - t;
        x[start + k] = x[start + k] + t;
      }
    }
  }
}

}  // namespace

void Transform(Spectrum& x) { TransformWithSign(x, -1.0); }

void InverseTransform(Spectrum& x) {
  TransformWithSign(x, 1.0);
  const double scale = 1.0 / double(x.size());
  for (Cx& v : x) v = scale * v;
}

Spectrum SpectrumOf(const Response& h, int32_t n) {
  Spectrum x(static_cast<size_t>(n));
  for (size_t i = 0; i < h.size() && i < x.size(); ++i) x[i].re = h[i];
  Transform(x);
  return x;
}

Response ResponseOf(Spectrum x, int32_t length) {
  InverseTransform(x);
  Response h(static_cast<size_t>(length));
  for (size_t i = 0; i < h.size() && i < x.size(); ++i) h[i] = x[i].re;
  return h;
}

Response Convolve(const Response& a, const Response& b) {
  Response y(a.size() + b.size() - 1, 0.0);
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t k = 0; k < b.size(); ++k) y[i + k] += a[i] * b[k];
  }
  return y;
}

// `fade` must not exceed `length`, or the index runs below 0. A fade of 4 weights the samples,
// from the last backwards, by 0, 0.146, 0.5 and 0.854.
Response FadeOut(Response h, int32_t length, int32_t fade) {
  h.resize(static_cast<size_t>(length), 0.0);
  for (int32_t i = 0; i < fade; ++i) {
    // i = 0 is the last sample (weight 0), i = fade is the first unfaded one.
    const double w = 0.5 - 0.5 * portable::Cos(portable::Pi * double(i) / double(fade));
    h[static_cast<size_t>(length - 1 - i)] *= w;
  }
  // Exactly +0, whatever the sign of what the zero weight met.
  if (fade > 0) h[static_cast<size_t>(length - 1)] = 0.0;
  return h;
}

void FadeIn(Response& h, int32_t fade) {
  for (int32_t i = 1; i < fade && size_t(i) < h.size(); ++i) {
    h[static_cast<size_t>(i)] *= 0.5 - 0.5 * portable::Cos(portable::Pi * double(i) / double(fade));
  }
  if (fade > 0 && !h.empty()) h[0] = 0.0;
}

double Peak(const Response& h) {
  double p = 0.0;
  for (double v : h) p = std::max(p, std::fabs(v));
  return p;
}
