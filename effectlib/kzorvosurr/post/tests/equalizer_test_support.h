// Shared pieces of the equaliser tests: signal makers, a sine-amplitude fit
// and runners.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "effectlib/kzorvosurr/post/equalizer.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"


namespace eqtest {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr int32_t kRate = 44100;
inline constexpr int32_t kBlock = 256;
inline constexpr int32_t kLatency = 1280;

inline WAVEFORMATEXTENSIBLE Format(uint16_t channels, uint32_t rate = kRate) {
  return module_test::FloatFormat(channels, rate);
}

inline std::vector<float> Sine(double hz, int64_t frames, double amplitude = 1.0) {
  std::vector<float> x(static_cast<size_t>(frames));
  for (int64_t n = 0; n < frames; ++n) x[size_t(n)] = float(amplitude * std::sin(2.0 * kPi * hz * double(n) / kRate));
  return x;
}

inline std::vector<float> Noise(int64_t frames, uint32_t seed = 5) { return module_test::Noise(frames, 0.5f, seed); }

inline std::vector<float> Impulse(int64_t frames, int64_t at) {
  std::vector<float> x(static_cast<size_t>(frames), 0.0f);
  x[size_t(at)] = 1.0f;
  return x;
}

// Least-squares amplitude of the sinusoid at hz in y[from, to).
inline double SineAmplitude(const std::vector<float>& y, double hz, int64_t from, int64_t to) {
  double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
  for (int64_t n = from; n < to; ++n) {
    const double p = 2.0 * kPi * hz * double(n) / kRate;
    const double s = std::sin(p), c = std::cos(p), v = y[size_t(n)];
    ss += s * s, sc += s * c, cc += c * c, ys += v * s, yc += v * c;
  }
  const double det = ss * cc - sc * sc;
  const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
  return std::sqrt(a * a + b * b);
}

inline double Decibels(double ratio) { return 20.0 * std::log10(ratio); }

// What RunChannel makes of its input block: 1e-12 added to each block's
// first sample, in single precision.
inline std::vector<float> WithBlockOffsets(std::vector<float> x) {
  for (size_t n = 0; n < x.size(); n += kBlock) x[n] += 1e-12f;
  return x;
}

// Sets one band of a channel and marks the bands for redesign.
inline void SetBand(EqualizerChannel& ch, int32_t j, int32_t frequency, float gain, float q) {
  ch.bands[j].frequency = frequency;
  ch.bands[j].gain = gain;
  ch.bands[j].q = q;
  ch.pending |= EqualizerChannel::PendingBands;
}

// Runs a mono signal through a channel block by block.
inline std::vector<float> RunThrough(EqualizerChannel& channel, std::vector<float> x) {
  std::vector<float> y(x.size());
  for (size_t p = 0; p + kBlock <= x.size(); p += kBlock) channel.RunChannel(&x[p], &y[p]);
  return y;
}

// Runs the same signal on every channel of the module's input format through
// Process in calls of `chunk` frames; returns every channel's output.
inline std::vector<std::vector<float>> RunModule(Equalizer& e, const std::vector<float>& x, int32_t channels,
                                                 int32_t chunk = kBlock) {
  std::vector<std::vector<float>> in(size_t(channels), x), out(size_t(channels), std::vector<float>(x.size(), -7.0f));
  for (size_t p = 0; p < x.size(); p += size_t(chunk)) {
    const int32_t n = int32_t(std::min<size_t>(size_t(chunk), x.size() - p));
    std::vector<float*> inPtr, outPtr;
    for (int32_t c = 0; c < channels; ++c) {
      inPtr.push_back(in[size_t(c)].data() + p);
      outPtr.push_back(out[size_t(c)].data() + p);
    }
    e.Process(inPtr.data(), outPtr.data(), n);
  }
  return out;
}

}  // namespace eqtest
