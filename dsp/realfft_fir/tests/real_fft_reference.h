// The double-precision reference of the real FFT tests (FFTW, test-only), the
// two half-spectrum layouts, and the error measure the bounds are stated in.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

namespace real_reference {

using Bins = std::vector<std::complex<double>>;  // bins 0..N/2
using Samples = std::vector<double>;

// X[k] = sum x[n] exp(-2 pi i n k / N), k = 0..N/2.
Bins Forward(const Samples& x);
// x[n] = sum over all N bins of X[k] exp(+2 pi i n k / N), unnormalised, the
// upper half the conjugate of the lower; the imaginary parts of bins 0 and
// N/2 are not read.
Samples Inverse(const Bins& bins, int64_t n);

enum class Layout { NyquistLast, NyquistSecond };

// The N floats of a half spectrum, and back; float rounding on the way in.
std::vector<float> Pack(const Bins& bins, int64_t n, Layout layout);
Bins Unpack(const float* spectrum, int64_t n, Layout layout);

// Uniform in [-1, 1), exactly representable in float.
Samples RandomSamples(int64_t n, uint32_t seed);
// Bins whose real and imaginary parts are uniform in [-1, 1), with bins 0
// and N/2 real.
Bins RandomBins(int64_t n, uint32_t seed);

double RelativeL2(const Bins& got, const Bins& want);
double RelativeL2(const float* got, const Samples& want);

// The bound of the relative L2 error of a single-precision transform of
// 2^order points, calibrated on this implementation.
double ErrorBound(int32_t order);

}  // namespace real_reference
