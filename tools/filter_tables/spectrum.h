// Double-precision spectra for the table design: a radix-2 transform whose
// twiddles come from the portable sine and cosine, and the few operations on
// responses that the designs share. Everything is deterministic: the same
// inputs give the same bits on every IEEE platform.
#pragma once

#include <cstdint>
#include <vector>

struct Cx {
  double re = 0.0;
  double im = 0.0;
};

inline Cx operator+(Cx a, Cx b) { return {a.re + b.re, a.im + b.im}; }
inline Cx operator-(Cx a, Cx b) { return {a.re - b.re, a.im - b.im}; }
inline Cx operator*(Cx a, Cx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
inline Cx operator*(double s, Cx a) { return {s * a.re, s * a.im}; }
inline Cx Conj(Cx a) { return {a.re, -a.im}; }
inline double Norm(Cx a) { return a.re * a.re + a.im * a.im; }

using Spectrum = std::vector<Cx>;
using Response = std::vector<double>;

// Forward transform X[k] = sum x[n] exp(-2 pi j k n / N) in place; N a power
// of two.
void Transform(Spectrum& x);
// Inverse with the 1/N scale.
void InverseTransform(Spectrum& x);

// The N-point spectrum of a real response (zero-padded or cut to N).
Spectrum SpectrumOf(const Response& h, int32_t n);
// The real part of the inverse transform, first `length` samples.
Response ResponseOf(Spectrum x, int32_t length);

// Full linear convolution.
Response Convolve(const Response& a, const Response& b);

// Multiplies the last `fade` samples by a half cosine falling to 0 at the
// end (the last sample becomes 0) and cuts the response to `length`.
Response FadeOut(Response h, int32_t length, int32_t fade);
// Multiplies the first `fade` samples by a half cosine rising from 0 (the
// first sample becomes 0).
void FadeIn(Response& h, int32_t fade);

double Peak(const Response& h);
