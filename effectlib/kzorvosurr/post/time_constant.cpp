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

void TimeConstant::Recompute() {
  const float samples = timeMs * sampleRate;
  coefficient = static_cast<float>(std::exp(-1000.0 / samples));
}

PowTimeConstant::PowTimeConstant(float ms, float rate) : TimeConstant(ms, rate) {
  PowTimeConstant::Recompute();
}

void PowTimeConstant::Recompute() {
  const float samples = timeMs * sampleRate;
  coefficient = static_cast<float>(std::pow(0.01, 1000.0 / samples));
}
