/*
 * Shapes seeded noise into a decaying diffuse response for two ears. At each sample, per-ear noise
 * and one shared stream combine into partly coherent signals, which are split into two bands that
 * each follow their own Envelope. Generators and filters carry state between samples, so the loop
 * must run in order from the warm-up on.
 */
#include "tools/filter_tables/late_reverb.h"

#include <algorithm>

#include "tools/filter_tables/integer_noise.h"
#include "tools/filter_tables/measured_set.h"
#include "tools/filter_tables/portable_math.h"

namespace {

// The filters settle over this many samples before `first`.
constexpr int32_t kWarmUp = 2048;
constexpr double kLn1000 = 6.90775527898213705205;

class OnePoleLowPass {
 public:
  explicit OnePoleLowPass(double hz) : pole_(portable::Exp(-2.0 * portable::Pi * hz / MeasuredSet::Rate)) {}
  double operator()(double x) { return state_ = (1.0 - pole_) * x + pole_ * state_; }

 private:
  double pole_;
  double state_ = 0.0;
};

double Envelope(const LateDesign& d, double reverbTime, int32_t t) {
  // The factor is 1 at the join and 1/1000 one reverberation time later: 0.20 s is 8820 samples.
  const double decay = portable::Exp(-(t - LateJoinTap) * kLn1000 / (reverbTime * MeasuredSet::Rate));
  double rise = 1.0;
  if (t < d.onsetTap) {
    rise = 0.0;
  } else if (t < d.fullTap) {
    rise = 0.5 - 0.5 * portable::Cos(portable::Pi * (t - d.onsetTap) / double(d.fullTap - d.onsetTap));
  }
  return d.levelAtJoin * decay * rise;
}

}  // namespace

void LateReverb(const LateDesign& design, uint64_t seed, int32_t first, int32_t count,
                Response& left, Response& right) {
  // Seed s takes 3s + 1 to 3s + 3, so neighbouring seeds share no starting state: 1000 takes 3001
  // to 3003, 1001 begins at 3004.
  IntegerNoise own[2] = {IntegerNoise(seed * 3 + 1), IntegerNoise(seed * 3 + 2)};
  IntegerNoise shared(seed * 3 + 3);
  OnePoleLowPass coherence[3] = {OnePoleLowPass(design.coherentBelowHz), OnePoleLowPass(design.coherentBelowHz),
                                 OnePoleLowPass(design.coherentBelowHz)};
  OnePoleLowPass split[2] = {OnePoleLowPass(design.splitHz), OnePoleLowPass(design.splitHz)};
  Response* out[2] = {&left, &right};
  for (Response* r : out) r->assign(static_cast<size_t>(count), 0.0);

  for (int32_t t = first - kWarmUp; t < first + count; ++t) {
    const double common = coherence[2](shared.Next());
    const double low = Envelope(design, design.reverbTimeLow, t);
    const double high = Envelope(design, design.reverbTimeHigh, t);
    for (int32_t ear = 0; ear < 2; ++ear) {
      const double x = own[ear].Next();
      // Swaps the ear's own low band for the shared one; equal poles keep the two bands
      // complementary.
      const double mixed = x - coherence[ear](x) + common;
      const double lowBand = split[ear](mixed);
      if (t >= first) (*out[ear])[size_t(t - first)] = lowBand * low + (mixed - lowBand) * high;
    }
  }
}
