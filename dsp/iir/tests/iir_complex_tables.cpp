/*
 * Turns complex filter taps into float rows for multiplying interleaved complex samples: one group
 * per feedforward tap, and per feedback tap a block of weights that carries the recursion four
 * outputs ahead. The weights are worked out in double and rounded on storing.
 */
#include "dsp/iir/tests/iir_complex_tables.h"

#include <cstdint>

using Complex = std::complex<double>;

Padded<float> ComplexTapRows(const std::vector<Complex>& b) {
  Padded<float> rows(8 * int64_t(b.size()));
  for (size_t k = 0; k < b.size(); ++k) {
    const float re = float(b[k].real()), im = float(b[k].imag());
    const float values[8] = {re, re, re, re, -im, im, -im, im};
    for (int64_t i = 0; i < 8; ++i) rows.Set(8 * int64_t(k) + i, values[i]);
  }
  return rows;
}

Padded<float> ComplexLookAheadRows(const std::vector<Complex>& a) {
  const int64_t n = int64_t(a.size());
  const auto c = [&](int64_t k) { return k < n ? -a[size_t(k)] : Complex(0.0); };
  Padded<float> rows(16 * (n + 1));
  const auto put = [&](int64_t block, const Complex(&g)[4]) {
    for (int64_t half = 0; half < 2; ++half) {
      const Complex p = g[2 * half], q = g[2 * half + 1];
      const double first[4] = {p.real(), p.imag(), q.real(), q.imag()};
      const double second[4] = {-p.imag(), p.real(), -q.imag(), q.real()};
      for (int64_t lane = 0; lane < 4; ++lane) {
        rows.Set(16 * block + 8 * half + lane, float(first[lane]));
        rows.Set(16 * block + 8 * half + 4 + lane, float(second[lane]));
      }
    }
  };
  Complex first[4] = {};
  for (int64_t k = 0; k < n; ++k) {
    Complex g[4];
    g[0] = c(k);
    // g[t] weighs y[m-1-k] in y[m+t], with taps past the last read as zero. For order one g is c,
    // c^2, c^3, c^4.
    g[1] = c(0) * g[0] + c(k + 1);
    g[2] = c(0) * g[1] + c(1) * g[0] + c(k + 2);
    g[3] = c(0) * g[2] + c(1) * g[1] + c(2) * g[0] + c(k + 3);
    put(k, g);
    if (k == 0) std::copy(g, g + 4, first);
  }
  // w[m] enters y[m] with weight 1 and later outputs as a past output would; without taps this is
  // 1, 0, 0, 0.
  const Complex numerator[4] = {1.0, first[0], first[1], first[2]};
  put(n, numerator);
  return rows;
}
