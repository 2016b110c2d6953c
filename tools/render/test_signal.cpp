#include "tools/render/test_signal.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Formant frequencies and bandwidths in Hz of the vowels sung in turn.
struct Vowel {
  double frequency[3];
};
constexpr Vowel kVowels[] = {
    {{730, 1090, 2440}},  // a
    {{530, 1840, 2480}},  // e
    {{270, 2290, 3010}},  // i
    {{570, 840, 2410}},   // o
    {{300, 870, 2240}},   // u
};
constexpr double kBandwidth[3] = {80, 100, 140};
constexpr double kFormantGain[3] = {1.0, 0.5, 0.25};
constexpr double kSyllableSeconds = 0.32;

// Two-pole resonator at one formant, with coefficients set per sample.
struct Resonator {
  double Run(double x, double frequency, double bandwidth, double rate) {
    const double r = std::exp(-kPi * bandwidth / rate);
    const double y = (1.0 - r) * x + 2.0 * r * std::cos(2.0 * kPi * frequency / rate) * y1 - r * r * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
  double y1 = 0.0, y2 = 0.0;
};

// A band-limited sawtooth step: the correction of the jump at a wrap.
double Blep(double phase, double step) {
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Loudspeakers clockwise from the front: azimuth in degrees, wave channel.
struct Speaker {
  double azimuth;
  int32_t channel;
};
constexpr Speaker kCircle[] = {{0, 2}, {30, 1}, {110, 5}, {250, 4}, {330, 0}, {360, 2}};

}  // namespace

TestSignal::TestSignal() : voice_(static_cast<size_t>(SampleRate) * Seconds) {
  const double rate = SampleRate;
  Resonator formants[3];
  double phase = 0.0;
  uint32_t noise = 12345;
  double peak = 0.0;
  for (size_t i = 0; i < voice_.size(); ++i) {
    const double t = double(i) / rate;
    // Pitch: a slow melody-like glide with a light vibrato.
    const double f0 = 140.0 * (1.0 + 0.18 * std::sin(2.0 * kPi * 0.23 * t)) * (1.0 + 0.012 * std::sin(2.0 * kPi * 5.5 * t));
    const double step = f0 / rate;
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
    const double source = (2.0 * phase - 1.0) - Blep(phase, step);
    // A little breath: integer noise, the same on every platform.
    noise = noise * 1664525u + 1013904223u;
    const double breath = (double(noise >> 8) / double(1u << 24) - 0.5) * 0.08;
    // Syllables: the vowel glides to the next one, the level rises and falls
    // with a short pause between syllables.
    const double syllable = t / kSyllableSeconds;
    const int32_t index = static_cast<int32_t>(syllable);
    const double within = syllable - index;
    const Vowel& from = kVowels[index % 5];
    const Vowel& to = kVowels[(index + 1) % 5];
    const double glide = std::clamp((within - 0.6) / 0.4, 0.0, 1.0);
    const double level = within < 0.85 ? std::sin(kPi * std::min(within / 0.85, 1.0)) : 0.0;
    double y = 0.0;
    for (int32_t f = 0; f < 3; ++f) {
      const double frequency = from.frequency[f] + (to.frequency[f] - from.frequency[f]) * glide;
      y += kFormantGain[f] * formants[f].Run(source + breath, frequency, kBandwidth[f], rate);
    }
    voice_[i] = static_cast<float>(y * std::sqrt(level));
    peak = std::max(peak, std::fabs(y));
  }
  const float scale = peak > 0.0 ? static_cast<float>(0.5 / peak) : 0.0f;
  for (float& v : voice_) v *= scale;
}

void TestSignal::SpeakerGains(int64_t frame, float gains[6]) const {
  std::fill(gains, gains + 6, 0.0f);
  const double azimuth = 360.0 * double(frame) / double(voice_.size());
  int32_t s = 0;
  while (kCircle[s + 1].azimuth <= azimuth && s + 2 < int32_t(std::size(kCircle))) ++s;
  const double p = (azimuth - kCircle[s].azimuth) / (kCircle[s + 1].azimuth - kCircle[s].azimuth);
  gains[kCircle[s].channel] += static_cast<float>(std::cos(0.5 * kPi * p));
  gains[kCircle[s + 1].channel] += static_cast<float>(std::sin(0.5 * kPi * p));
}

bool TestSignal::Read(float* const* planar, int32_t frames, int32_t& read, std::string&) {
  read = static_cast<int32_t>(std::min<int64_t>(frames, Frames() - position_));
  float gains[6];
  for (int32_t j = 0; j < read; ++j, ++position_) {
    SpeakerGains(position_, gains);
    for (int32_t c = 0; c < 6; ++c) planar[c][j] = gains[c] * voice_[size_t(position_)];
  }
  return true;
}
