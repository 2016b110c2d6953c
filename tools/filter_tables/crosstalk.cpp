#include "tools/filter_tables/crosstalk.h"

#include <algorithm>
#include <cmath>

#include "tools/filter_tables/portable_math.h"

namespace {

constexpr int32_t kPoints = 4096;

// 1 inside the band, 0 an octave or more outside it, a half cosine on the
// octave scale between.
double BandWeight(double hz, double low, double high) {
  double octaves = 0.0;
  if (hz < low) {
    octaves = hz <= low / 2.0 ? 1.0 : portable::Log(low / hz) / portable::Log(2.0);
  } else if (hz > high) {
    octaves = hz >= high * 2.0 ? 1.0 : portable::Log(hz / high) / portable::Log(2.0);
  }
  return 0.5 + 0.5 * portable::Cos(portable::Pi * octaves);
}

// First tap at which the response reaches a fifth of its peak.
int32_t Onset(const Response& h) {
  const double threshold = 0.2 * Peak(h);
  for (size_t i = 0; i < h.size(); ++i) {
    if (std::fabs(h[i]) >= threshold) return static_cast<int32_t>(i);
  }
  return 0;
}

// exp(-j 2 pi k delay / N)
Cx Delay(int32_t k, int32_t delay) {
  const double a = -2.0 * portable::Pi * double(k) * double(delay) / kPoints;
  return {portable::Cos(a), portable::Sin(a)};
}

}  // namespace

ResponsePair DesignCrosstalk(EqualisedSet& set, const CrosstalkDesign& design) {
  const int32_t speaker = set.Measured().Exact(design.speakerAzimuth, 0.0);
  const Response& nearEar = set.At(speaker, 0);
  const Response& farEar = set.At(speaker, 1);
  const Spectrum pn = SpectrumOf(nearEar, kPoints), pf = SpectrumOf(farEar, kPoints);

  // The plant's level: mean |P_near|^2 from 1 to 4 kHz.
  double level = 0.0;
  int32_t bins = 0;
  for (int32_t k = 0; k <= kPoints / 2; ++k) {
    const double hz = k * MeasuredSet::Rate / kPoints;
    if (hz >= 1000.0 && hz <= 4000.0) {
      level += Norm(pn[size_t(k)]);
      ++bins;
    }
  }
  level /= bins;

  // What the inverse is applied to: the virtual sources' responses, whose
  // onset is about the plant's, or, for plain cancellation, a flat response
  // at the plant's level delayed by the plant's onset.
  Spectrum vn(kPoints), vf(kPoints);
  int32_t delay = design.modellingDelay;
  if (design.virtualAzimuth >= 0.0) {
    const int32_t source = set.Measured().Exact(design.virtualAzimuth, 0.0);
    vn = SpectrumOf(set.At(source, 0), kPoints);
    vf = SpectrumOf(set.At(source, 1), kPoints);
  } else {
    const int32_t onset = Onset(nearEar);
    for (int32_t k = 0; k < kPoints; ++k) vn[size_t(k)] = std::sqrt(level) * Delay(k, onset);
  }

  Spectrum sum(kPoints), difference(kPoints);
  for (int32_t k = 0; k <= kPoints / 2; ++k) {
    const size_t i = size_t(k);
    const double w = BandWeight(k * MeasuredSet::Rate / kPoints, design.bandLowHz, design.bandHighHz);
    const double beta = design.regularisation * level;
    const Cx ps = pn[i] + pf[i], pd = pn[i] - pf[i];
    const Cx vs = vn[i] + vf[i], vd = vn[i] - vf[i];
    const Cx bypass = (1.0 - w) * Cx{1.0, 0.0};
    sum[i] = design.gain * ((w / (Norm(ps) + beta)) * (vs * Conj(ps)) + bypass) * Delay(k, delay);
    difference[i] = design.gain * ((w / (Norm(pd) + beta)) * (vd * Conj(pd)) + bypass) * Delay(k, delay);
    if (k > 0 && k < kPoints / 2) {
      sum[size_t(kPoints - k)] = Conj(sum[i]);
      difference[size_t(kPoints - k)] = Conj(difference[i]);
    }
  }
  // A real Nyquist bin.
  sum[kPoints / 2].im = 0.0;
  difference[kPoints / 2].im = 0.0;

  const Response s = ResponseOf(sum, kPoints), d = ResponseOf(difference, kPoints);
  ResponsePair out{Response(size_t(design.length)), Response(size_t(design.length))};
  for (size_t i = 0; i < out.a.size(); ++i) {
    out.a[i] = 0.5 * (s[i] + d[i]);
    out.b[i] = 0.5 * (s[i] - d[i]);
  }
  for (Response* r : {&out.a, &out.b}) {
    FadeIn(*r, design.fadeIn);
    *r = FadeOut(*r, design.length, design.fadeOut);
  }
  return out;
}
