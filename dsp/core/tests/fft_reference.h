// The double-precision reference of the FFT tests, and the error measure the
// bounds are stated in.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

namespace fft_reference {

using Spectrum = std::vector<std::complex<double>>;

// sum x[j] exp(sign 2 pi i j k / n), unnormalised; sign -1 forward, +1 inverse.
Spectrum Dft(const Spectrum& x, int32_t sign);

// ||got - want|| / ||want|| over all bins.
double RelativeL2(const Spectrum& got, const Spectrum& want);

// A reproducible signal with parts uniform in [-1, 1), exactly representable
// in float.
Spectrum RandomSignal(int64_t n, uint32_t seed);

// The largest error bound of a forward transform of 2^order points in single
// precision, relative L2, calibrated on this implementation.
double ErrorBound(int32_t order);

}  // namespace fft_reference
