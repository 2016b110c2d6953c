// The tables of the complex block kernels, which no library operation
// builds, from complex taps with a0 = 1: complexTapRows from b0..bN and
// complexLookAheadRows from a1..aN, the weights worked out in complex double
// and stored as floats.
#pragma once

#include <complex>
#include <vector>

#include "dsp/iir/tests/iir_kernel_test_support.h"

Padded<float> ComplexTapRows(const std::vector<std::complex<double>>& b);
Padded<float> ComplexLookAheadRows(const std::vector<std::complex<double>>& a);
