/*
 * Computes the expected values in double precision with FFTW, converts between complex bins and
 * packed floats, draws seeded random input and measures the error. A packed result goes through
 * Unpack before its bins are compared, while time samples are compared directly. Each transform
 * call creates and frees its own plan and buffers, so no state passes between calls. Lengths are 1
 * or even, since the packing gives bin N/2 a slot of its own.
 */
#include "dsp/realfft_fir/tests/real_fft_reference.h"

#include <fftw3.h>

#include <cmath>
#include <random>

namespace real_reference {

Bins Forward(const Samples& x) {
  const int n = static_cast<int>(x.size());
  double* in = fftw_alloc_real(size_t(n));
  fftw_complex* out = fftw_alloc_complex(size_t(n / 2 + 1));
  fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
  // Filled after planning, because FFTW planner flags other than the estimate may overwrite the
  // arrays.
  for (int i = 0; i < n; ++i) in[i] = x[size_t(i)];
  fftw_execute(plan);
  Bins bins(size_t(n / 2 + 1));
  for (int k = 0; k <= n / 2; ++k) bins[size_t(k)] = {out[k][0], out[k][1]};
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);
  return bins;
}

Samples Inverse(const Bins& bins, int64_t n) {
  const int count = static_cast<int>(n);
  // A complex-to-real FFTW plan may destroy its input, so it works on this copy and the caller's
  // bins stay intact.
  fftw_complex* in = fftw_alloc_complex(size_t(count / 2 + 1));
  double* out = fftw_alloc_real(size_t(count));
  fftw_plan plan = fftw_plan_dft_c2r_1d(count, in, out, FFTW_ESTIMATE);
  for (int k = 0; k <= count / 2; ++k) {
    in[k][0] = bins[size_t(k)].real();
    in[k][1] = (k == 0 || 2 * k == count) ? 0.0 : bins[size_t(k)].imag();
  }
  fftw_execute(plan);
  Samples x(out, out + count);
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);
  return x;
}

std::vector<float> Pack(const Bins& bins, int64_t n, Layout layout) {
  std::vector<float> s(static_cast<size_t>(n));
  s[0] = float(bins[0].real());
  // With one sample, bin 0 is also bin N/2, and slot 1 of NyquistSecond would lie past the end.
  if (n == 1) return s;
  const int64_t half = n / 2;
  const size_t nyquist = layout == Layout::NyquistLast ? size_t(n - 1) : 1;
  const int64_t first = layout == Layout::NyquistLast ? 1 : 2;
  s[nyquist] = float(bins[size_t(half)].real());
  // For N = 8, NyquistLast puts bins 1 to 3 in s[1..6] and bin 4 in s[7]; NyquistSecond puts bin 4
  // in s[1] and the others in s[2..7].
  for (int64_t k = 1; k < half; ++k) {
    s[size_t(first + 2 * (k - 1))] = float(bins[size_t(k)].real());
    s[size_t(first + 2 * (k - 1) + 1)] = float(bins[size_t(k)].imag());
  }
  return s;
}

Bins Unpack(const float* s, int64_t n, Layout layout) {
  Bins bins(static_cast<size_t>(n / 2 + 1));
  bins[0] = s[0];
  if (n == 1) return bins;
  const int64_t half = n / 2;
  const int64_t nyquist = layout == Layout::NyquistLast ? n - 1 : 1;
  const int64_t first = layout == Layout::NyquistLast ? 1 : 2;
  bins[size_t(half)] = s[nyquist];
  for (int64_t k = 1; k < half; ++k) {
    bins[size_t(k)] = {s[first + 2 * (k - 1)], s[first + 2 * (k - 1) + 1]};
  }
  return bins;
}

namespace {

double Uniform(std::mt19937& rng) {
  // Integers of this range fit float's 24-bit significand, so narrowing the samples loses nothing.
  std::uniform_int_distribution<int32_t> d(-(1 << 23), (1 << 23) - 1);
  return d(rng) / double(1 << 23);
}

}  // namespace

Samples RandomSamples(int64_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Samples x(static_cast<size_t>(n));
  for (double& v : x) v = Uniform(rng);
  return x;
}

Bins RandomBins(int64_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bins bins(static_cast<size_t>(n / 2 + 1));
  // Braces fix the draw order, real part first, which keeps a seed reproducible.
  for (auto& b : bins) b = {Uniform(rng), Uniform(rng)};
  bins[0] = bins[0].real();
  bins.back() = bins.back().real();
  return bins;
}

// The expected values must not all be zero, as their norm is the divisor.
double RelativeL2(const Bins& got, const Bins& want) {
  double error = 0, norm = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    error += std::norm(got[i] - want[i]);
    norm += std::norm(want[i]);
  }
  return std::sqrt(error / norm);
}

double RelativeL2(const float* got, const Samples& want) {
  double error = 0, norm = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    error += (got[i] - want[i]) * (got[i] - want[i]);
    norm += want[i] * want[i];
  }
  return std::sqrt(error / norm);
}

// Grows linearly with the order: order 12 allows 2e-8 * 20 = 4e-7.
double ErrorBound(int32_t order) { return 2e-8 * (order + 8); }

}  // namespace real_reference
