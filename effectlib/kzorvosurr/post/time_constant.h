// Per-sample smoothing factors of the dynamics stages, computed once per
// parameter change from a time in float milliseconds and a rate in float Hz.
// A time or a rate below 0, or NaN, gives the factor of 0 ms: 0, which
// follows every step at once.
#pragma once

// A one-pole factor that reaches 1/e of a step in timeMs:
// exp(-1000 / (timeMs x sampleRate)).
class TimeConstant {
 public:
  TimeConstant(float timeMs, float sampleRate);
  virtual ~TimeConstant() = default;

  // Stores the rate and recomputes the factor.
  virtual void SetSampleRate(float rate);
  virtual float GetSampleRate();
  // Recomputes coefficient from timeMs and sampleRate. The product is formed
  // in single precision, the rest in double, the result rounded to single.
  virtual void Recompute();

  float sampleRate;
  float timeMs;
  float coefficient;
};

// A factor that leaves 1 % of a step after timeMs:
// 0.01^(1000 / (timeMs x sampleRate)).
class PowTimeConstant : public TimeConstant {
 public:
  PowTimeConstant(float timeMs, float sampleRate);
  void Recompute() override;
};
