/*
 * Hands times and the sample rate to two TimeConstant members; a setter stores the new time first,
 * because Recompute takes no argument and has to find it in the member.
 */
#include "effectlib/kzorvosurr/post/attack_release.h"

AttackRelease::AttackRelease(float attackMs, float releaseMs, float sampleRate)
    : attack(attackMs, sampleRate), release(releaseMs, sampleRate) {}

void AttackRelease::SetAttack(float ms) {
  attack.timeMs = ms;
  attack.Recompute();
}

float AttackRelease::GetAttack() { return attack.timeMs; }

void AttackRelease::SetRelease(float ms) {
  release.timeMs = ms;
  release.Recompute();
}

float AttackRelease::GetRelease() { return release.timeMs; }

void AttackRelease::SetSampleRate(float rate) {
  attack.SetSampleRate(rate);
  release.SetSampleRate(rate);
}

float AttackRelease::GetSampleRate() { return attack.GetSampleRate(); }
