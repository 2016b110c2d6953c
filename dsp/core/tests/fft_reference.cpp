/*
 * Computes double-precision transforms with FFTW and measures how far a result lies from them. A
 * test draws a seeded signal, transforms it both ways and holds the relative error against a bound
 * that grows linearly with the order, 3.2e-7 at order 8. Dft allocates, plans and frees on each
 * call, so it keeps no state between calls.
 */
#include "dsp/core/tests/fft_reference.h"

#include <fftw3.h>

#include <cmath>
#include <random>

namespace fft_reference {

Spectrum Dft(const Spectrum& x, int32_t sign) {
  const int n = static_cast<int>(x.size());
  fftw_complex* in = fftw_alloc_complex(size_t(n));
  fftw_complex* out = fftw_alloc_complex(size_t(n));
  fftw_plan plan = fftw_plan_dft_1d(n, in, out, sign < 0 ? FFTW_FORWARD : FFTW_BACKWARD,
                                    FFTW_ESTIMATE);
  for (int i = 0; i < n; ++i) in[i][0] = x[size_t(i)].real(), in[i][1] = x[size_t(i)].imag();
  fftw_execute(plan);
  Spectrum y(x.size());
  for (int i = 0; i < n; ++i) y[size_t(i)] = {out[i][0], out[i][1]};
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);
  return y;
}

double RelativeL2(const Spectrum& got, const Spectrum& want) {
  double error = 0, norm = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    error += std::norm(got[i] - want[i]);
    norm += std::norm(want[i]);
  }
  // The reference must not be all zeros, since its norm is the divisor.
  return std::sqrt(error / norm);
}

Spectrum RandomSignal(int64_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int32_t> d(-(1 << 23), (1 << 23) - 1);
  Spectrum x(static_cast<size_t>(n));
  // The integers need at most 24 bits, so dividing by 2^23 loses nothing.
  for (auto& v : x) v = {d(rng) / double(1 << 23), d(rng) / double(1 << 23)};
  return x;
}

// Calibrated: the measured error of this implementation on uniform random
// signals is about 0.6e-8 (order + 8) for every order and scale option.
double ErrorBound(int32_t order) { return 2e-8 * (order + 8); }

}  // namespace fft_reference
