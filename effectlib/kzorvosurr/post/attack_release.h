// The attack and release smoothing pair of the compressor.
#pragma once

#include "effectlib/kzorvosurr/post/time_constant.h"

class AttackRelease {
 public:
  AttackRelease(float attackMs, float releaseMs, float sampleRate);
  virtual ~AttackRelease() = default;

  // Each setter stores the time and recomputes that factor.
  virtual void SetAttack(float ms);
  virtual float GetAttack();
  virtual void SetRelease(float ms);
  virtual float GetRelease();
  // Both factors follow the rate; the attack's rate is reported.
  virtual void SetSampleRate(float rate);
  virtual float GetSampleRate();

  TimeConstant attack;
  TimeConstant release;
};
