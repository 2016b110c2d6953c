/*
 * Turns the measured set into one equaliser and applies it to single responses on request. The
 * design runs in a fixed order: average power, smoothing, inverted and normalised gain, then a
 * minimum-phase response cut to length with a fade. EqualisedSet runs that design once in its
 * constructor and At convolves with the result, filling a cache slot the first time a point and
 * ear are asked for.
 */
#include "tools/filter_tables/diffuse_field_eq.h"

#include <algorithm>
#include <cmath>

#include "tools/filter_tables/portable_math.h"

namespace {

constexpr int32_t kPoints = 1024;
constexpr int32_t kBins = kPoints / 2 + 1;
constexpr double kSixthOctave = 1.12246204830937298143;  // 2^(1/6)

int32_t BinOf(double hz) { return static_cast<int32_t>(std::nearbyint(hz * kPoints / MeasuredSet::Rate)); }

// Both ears are added under the same weight, so the result is twice the mean. The factor drops out
// when the gain is divided by its 1 kHz value.
std::vector<double> AveragePower(const MeasuredSet& set) {
  const std::vector<double> weight = set.SolidAngleWeights();
  double total = 0.0;
  for (double w : weight) total += w;
  std::vector<double> power(kBins, 0.0);
  for (int32_t m = 0; m < set.Count(); ++m) {
    for (int32_t ear = 0; ear < 2; ++ear) {
      const Spectrum x = SpectrumOf(set.Measured(m, ear), kPoints);
      for (int32_t k = 0; k < kBins; ++k) power[size_t(k)] += weight[size_t(m)] / total * Norm(x[size_t(k)]);
    }
  }
  return power;
}

std::vector<double> ThirdOctaveSmoothed(const std::vector<double>& power) {
  std::vector<double> smooth(power.size());
  for (int32_t k = 1; k < kBins; ++k) {
    // The band reaches a sixth of an octave to each side: for k = 100 it is bins 90 to 112, 23 in
    // all. At k = 1 it is that bin alone, so the divisor is at least 1.
    const int32_t lo = std::max<int32_t>(1, static_cast<int32_t>(std::ceil(k / kSixthOctave)));
    const int32_t hi = std::min<int32_t>(kBins - 1, static_cast<int32_t>(std::floor(k * kSixthOctave)));
    double sum = 0.0;
    for (int32_t i = lo; i <= hi; ++i) sum += power[size_t(i)];
    smooth[size_t(k)] = sum / (hi - lo + 1);
  }
  smooth[0] = smooth[1];
  return smooth;
}

// The minimum-phase response of a magnitude given on bins 0 .. N/2.
Response MinimumPhase(const std::vector<double>& magnitude, int32_t length) {
  Spectrum logMagnitude(kPoints);
  for (int32_t k = 0; k < kPoints; ++k) {
    const int32_t mirror = k <= kPoints / 2 ? k : kPoints - k;
    logMagnitude[size_t(k)].re = portable::Log(magnitude[size_t(mirror)]);
  }
  InverseTransform(logMagnitude);  // the real cepstrum
  // Doubling the first half and leaving the second half zero makes the cepstrum causal, which
  // gives the log magnitude its minimum phase. Bins 0 and N/2 are their own mirrors and stay
  // single.
  Spectrum folded(kPoints);
  folded[0] = logMagnitude[0];
  for (int32_t n = 1; n < kPoints / 2; ++n) folded[size_t(n)] = 2.0 * logMagnitude[size_t(n)];
  folded[kPoints / 2] = logMagnitude[kPoints / 2];
  Transform(folded);
  for (Cx& v : folded) {
    const double r = portable::Exp(v.re);
    v = {r * portable::Cos(v.im), r * portable::Sin(v.im)};
  }
  return ResponseOf(folded, length);
}

}  // namespace

Response DesignDiffuseFieldEq(const MeasuredSet& set, const DiffuseFieldEqDesign& design) {
  const std::vector<double> power = ThirdOctaveSmoothed(AveragePower(set));
  const int32_t low = BinOf(design.lowHoldHz), high = BinOf(design.highHoldHz);
  std::vector<double> gain(kBins);
  for (int32_t k = 0; k < kBins; ++k) {
    const int32_t held = std::clamp(k, low, high);
    gain[size_t(k)] = 1.0 / std::sqrt(power[size_t(held)]);
  }
  const double reference = gain[size_t(BinOf(1000.0))];
  for (double& g : gain) g /= reference;
  return FadeOut(MinimumPhase(gain, design.length), design.length, design.fade);
}

// The set is kept by reference and must outlive this object.
EqualisedSet::EqualisedSet(const MeasuredSet& set, const DiffuseFieldEqDesign& design)
    : set_(set), eq_(DesignDiffuseFieldEq(set, design)), cache_(size_t(set.Count()) * 2) {}

const Response& EqualisedSet::At(int32_t point, int32_t ear) {
  // The cache is sized once, so returned references stay valid while the object lives.
  Response& r = cache_[size_t(point) * 2 + size_t(ear)];
  if (r.empty()) r = FadeOut(Convolve(set_.Measured(point, ear), eq_), Length, Fade);
  return r;
}
