#include "effectlib/kzorvosurr/post/time_constant.h"

#include <cmath>

TimeConstant::TimeConstant(float ms, float rate) : sampleRate(rate), timeMs(ms), coefficient(0.0f) {
  TimeConstant::Recompute();
}

void TimeConstant::SetSampleRate(float rate) {
  sampleRate = rate;
  Recompute();
}

float TimeConstant::GetSampleRate() { return sampleRate; }

namespace {

// The time in samples; below 0 or NaN it is taken as 0, whose factor is 0 in
// both forms, where the formulas would give factors above 1 that make the
// smoothing run away, or NaN.
float SmoothingSamples(float timeMs, float sampleRate) {
  const float samples = timeMs * sampleRate;
  return samples > 0.0f ? samples : 0.0f;
}

}  // namespace

void TimeConstant::Recompute() {
  const float samples = SmoothingSamples(timeMs, sampleRate);
  coefficient = static_cast<float>(std::exp(-1000.0 / samples));
}

PowTimeConstant::PowTimeConstant(float ms, float rate) : TimeConstant(ms, rate) {
  PowTimeConstant::Recompute();
}

void PowTimeConstant::Recompute() {
  const float samples = SmoothingSamples(timeMs, sampleRate);
  coefficient = static_cast<float>(std::pow(0.01, 1000.0 / samples));
}
