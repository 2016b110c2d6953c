/*
 * Makes the seeded filters and streams, drives modules block by block, and recomputes the expected
 * output by slow direct sums in double precision. A test typically goes from RandomFilters through
 * Prepare to one of the render functions, then measures the result with RelativeError against
 * Reference or Shuffled. ExpectDelayedBy instead compares two renders sample for sample. Nothing
 * is kept between calls, so equal seeds and sizes give equal material.
 */
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "effectlib/kzorvosurr/modules/audio_module.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace convolver_harness {

// Hands out bare pointers into this set's vectors: the set must outlive their use, and its vectors
// must not be resized meanwhile.
HeadResponses FilterSet::Heads() const {
  return {{head[0].data(), head[1].data(), head[2].data(), head[3].data(), head[4].data()}};
}

TailResponses FilterSet::Tails() const { return {{tail[0].data(), tail[1].data()}}; }

// Heads and tails draw from one generator in turn, so changing a length or the order changes every
// value drawn after it.
FilterSet RandomFilters(uint32_t seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  FilterSet set;
  for (auto& h : set.head) {
    h.resize(1024);
    for (float& x : h) x = value(generator);
  }
  for (auto& t : set.tail) {
    t.resize(7168);
    // 3072 matches the tail length that Prepare declares. A read beyond it picks up values about a
    // thousand times larger, which a comparison with Reference cannot miss.
    for (size_t i = 0; i < t.size(); ++i) t[i] = i < 3072 ? value(generator) : 1e3f * value(generator);
  }
  return set;
}

// Channels are filled one after the other, so for the same seed another frame count keeps the
// start of channel 0 but changes the later channels.
Planar RandomStream(int32_t channels, int32_t frames, uint32_t seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  Planar p(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
  for (auto& c : p) {
    for (float& x : c) x = value(generator);
  }
  return p;
}

Planar Silence(int32_t channels, int32_t frames) {
  return Planar(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
}

Planar Render(AudioModule& module, const Planar& input, int32_t chunk) {
  return RenderWith(module, input, chunk, [](int32_t) {});
}

Planar RenderWith(AudioModule& module, const Planar& input, int32_t chunk,
                  const std::function<void(int32_t call)>& before) {
  const int32_t channels = static_cast<int32_t>(input.size());
  const int32_t frames = static_cast<int32_t>(input[0].size());
  Planar output = Silence(2, frames);
  Planar in = Silence(channels, chunk), out = Silence(2, chunk);
  for (int32_t call = 0, p = 0; p < frames; ++call, p += chunk) {
    // For 6144 frames in chunks of 500, calls 0 to 11 take 500 frames each and call 12 takes the
    // remaining 144.
    const int32_t n = std::min(chunk, frames - p);
    std::vector<float*> inPtr, outPtr;
    for (int32_t c = 0; c < channels; ++c) {
      std::memcpy(in[size_t(c)].data(), input[size_t(c)].data() + p, sizeof(float) * size_t(n));
      inPtr.push_back(in[size_t(c)].data());
    }
    for (auto& o : out) outPtr.push_back(o.data());
    // Runs just ahead of Process, so a selection or format changed here is in place for this very
    // block.
    before(call);
    if (module.Process(inPtr.data(), outPtr.data(), n) != n) return {};
    for (int32_t c = 0; c < 2; ++c) {
      std::memcpy(output[size_t(c)].data() + p, out[size_t(c)].data(), sizeof(float) * size_t(n));
    }
  }
  return output;
}

// Points straight into the caller's planes and keeps the pointers in fixed arrays, which is what
// avoids allocation. `in` may have at most MaxModuleChannels channels, and `out` needs two
// channels at least as long as `in`.
void RenderInPlace(SurroundConvolver& convolver, Planar& in, Planar& out, int32_t chunk) {
  const int32_t channels = static_cast<int32_t>(in.size());
  const int32_t frames = static_cast<int32_t>(in[0].size());
  float* inPtr[MaxModuleChannels] = {};
  float* outPtr[2] = {};
  for (int32_t p = 0; p < frames; p += chunk) {
    for (int32_t c = 0; c < channels; ++c) inPtr[c] = in[size_t(c)].data() + p;
    for (int32_t c = 0; c < 2; ++c) outPtr[c] = out[size_t(c)].data() + p;
    convolver.Process(inPtr, outPtr, std::min(chunk, frames - p));
  }
}

void Prepare(SurroundConvolver& convolver, int32_t channels, const FilterSet& filters) {
  Prepare(convolver, channels, filters.Heads(), filters.Tails());
}

void Prepare(SurroundConvolver& convolver, int32_t channels, const HeadResponses& heads,
             const TailResponses& tails) {
  const WAVEFORMATEXTENSIBLE f = FloatFormat(static_cast<uint16_t>(channels));
  convolver.SetFormat(&f);
  // A FilterSet tail holds 7168 samples, but only 3072 are declared: heads cover taps 0 to 1023,
  // tails 1024 to 4095.
  convolver.LoadFilters(heads, 1024, tails, 3072);
}

Planar Impulse(int32_t channels, int32_t channel, int32_t frames, int32_t at) {
  Planar p = Silence(channels, frames);
  p[size_t(channel)][size_t(at)] = 1.0f;
  return p;
}

namespace {

// The five folded signals, in double, from the channel layout.
std::vector<std::vector<double>> Folded(const Planar& in, int32_t frames) {
  const int32_t channels = static_cast<int32_t>(in.size());
  std::vector<std::vector<double>> s(5, std::vector<double>(static_cast<size_t>(frames)));
  for (int32_t t = 0; t < frames; ++t) {
    auto x = [&](int32_t c) { return double(in[size_t(c)][size_t(t)]); };
    const size_t i = size_t(t);
    if (channels == 2) {
      // A float literal widened to double: the reference uses the float nearest 2.2, not the
      // decimal value.
      const double g = 2.2f;
      s[0][i] = g * (x(0) + x(1));
      s[1][i] = g * (x(0) - x(1));
      // Signals 2 to 4 keep their initial zeros, so stereo adds nothing through their filters.
      continue;
    }
    const double g = 1.5554f;
    double ls = x(4), rs = x(5);
    if (channels == 8) {
      // Channels 4 and 5 feed both sides with unequal gains. A 1 on channel 4 alone gives ls =
      // 0.92 and rs = 0.392, hence s[3] of about 2.041 and s[4] of about 0.821.
      ls = x(6) + double(0.92f) * x(4) + double(0.49f) * x(5);
      rs = x(7) + double(0.392f) * x(4) + double(0.871f) * x(5);
    }
    s[0][i] = g * (x(0) + x(1) + x(3));
    s[1][i] = g * (x(0) - x(1));
    s[2][i] = g * x(2);
    s[3][i] = g * (ls + rs);
    s[4][i] = g * (ls - rs);
  }
  return s;
}

double Convolve(const std::vector<double>& signal, const std::vector<double>& filter, int32_t t,
                int32_t delay) {
  double sum = 0.0;
  const int32_t taps = static_cast<int32_t>(filter.size());
  // The bound on k treats everything before frame 0 as silence and keeps the index from going
  // negative. With t = 1030 and delay = 1024, k runs from 0 to 6 and reads signal[6] down to
  // signal[0]; for t below 1024 the sum is 0.
  for (int32_t k = 0; k < taps && k + delay <= t; ++k) sum += filter[size_t(k)] * signal[size_t(t - delay - k)];
  return sum;
}

}  // namespace

// Needs the original channels: a stream that went through RenderInPlace has been overwritten, so
// pass a copy made before it. Each frame costs up to 5 * 1024 + 2 * 3072 = 11264 products, so long
// inputs are slow.
std::vector<std::vector<double>> Reference(const Planar& input, const FilterSet& filters,
                                           int32_t frames) {
  const auto s = Folded(input, frames);
  std::vector<std::vector<double>> f(5, std::vector<double>(1024));
  for (size_t k = 0; k < 1024; ++k) {
    const auto h = [&](int i) { return double(filters.head[i][k]); };
    // The halves undo the sum and difference folding: (L + R)(h0 + h1)/2 + (L - R)(h0 - h1)/2 = L
    // h0 + R h1. Subtracting the second term gives L h1 + R h0 for the other ear.
    f[0][k] = (h(0) + h(1)) / 2;
    f[1][k] = (h(0) - h(1)) / 2;
    f[2][k] = h(2);
    f[3][k] = (h(3) + h(4)) / 2;
    f[4][k] = (h(3) - h(4)) / 2;
  }
  std::vector<std::vector<double>> tail(2, std::vector<double>(3072));
  for (size_t l = 0; l < 2; ++l) {
    for (size_t k = 0; k < 3072; ++k) tail[l][k] = filters.tail[l][k];
  }
  std::vector<double> tailInput(static_cast<size_t>(frames));
  // The difference signals 1 and 4 are left out, so opposite samples on channels 0 and 1 cancel
  // and leave no tail.
  for (size_t t = 0; t < size_t(frames); ++t) tailInput[t] = s[0][t] + s[2][t] + s[3][t];

  std::vector<std::vector<double>> out(2, std::vector<double>(static_cast<size_t>(frames)));
  for (int32_t t = 0; t < frames; ++t) {
    const double sum = Convolve(s[0], f[0], t, 0) + Convolve(s[2], f[2], t, 0) + Convolve(s[3], f[3], t, 0);
    const double difference = Convolve(s[1], f[1], t, 0) + Convolve(s[4], f[4], t, 0);
    out[0][size_t(t)] = sum + difference + Convolve(tailInput, tail[0], t, 1024);
    out[1][size_t(t)] = sum - difference + Convolve(tailInput, tail[1], t, 1024);
  }
  return out;
}

void ExpectDelayedBy(const Planar& got, const Planar& expect, int32_t delay) {
  ASSERT_EQ(got.size(), expect.size());
  for (size_t c = 0; c < got.size(); ++c) {
    const size_t frames = got[c].size();
    ASSERT_EQ(expect[c].size(), frames);
    for (size_t k = 0; k < size_t(delay) && k < frames; ++k) ASSERT_EQ(got[c][k], 0.0f) << "channel " << c << ", frame " << k;
    // With 6144 frames and a delay of 511 this compares 5633 frames; the last 511 of `expect` have
    // no counterpart in `got`.
    for (size_t k = 0; k + size_t(delay) < frames; ++k) {
      ASSERT_EQ(got[c][k + size_t(delay)], expect[c][k]) << "channel " << c << ", frame " << k;
    }
  }
}

std::vector<std::vector<double>> Shuffled(const Planar& in, const std::vector<float>& a,
                                          const std::vector<float>& b, int32_t frames) {
  std::vector<std::vector<double>> out(2, std::vector<double>(size_t(frames)));
  for (int32_t t = 0; t < frames; ++t) {
    double left = 0.0, right = 0.0;
    // The length of `a` bounds the loop for both responses, so `b` must be at least as long.
    for (int32_t k = 0; k < int32_t(a.size()) && k <= t; ++k) {
      const double l = in[0][size_t(t - k)], r = in[1][size_t(t - k)];
      left += double(a[size_t(k)]) * l + double(b[size_t(k)]) * r;
      right += double(b[size_t(k)]) * l + double(a[size_t(k)]) * r;
    }
    out[0][size_t(t)] = left;
    out[1][size_t(t)] = right;
  }
  return out;
}

// `got` needs at least `delay` more frames than `expect`, and `expect` must not be all zeros,
// since its RMS is the divisor.
double RelativeError(const Planar& got, const std::vector<std::vector<double>>& expect,
                     int32_t delay) {
  double energy = 0.0, worst = 0.0;
  size_t count = 0;
  for (size_t c = 0; c < 2; ++c) {
    for (size_t k = 0; k < expect[c].size(); ++k) {
      energy += expect[c][k] * expect[c][k];
      ++count;
      worst = std::max(worst, std::abs(double(got[c][k + size_t(delay)]) - expect[c][k]));
    }
  }
  // The error is relative to the overall level, not to the sample it occurs at: a worst difference
  // of 1e-6 against an RMS of 0.5 gives 2e-6.
  return worst / std::sqrt(energy / double(count));
}

}  // namespace convolver_harness
