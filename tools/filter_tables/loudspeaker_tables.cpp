/*
 * Turns table keys into cross-talk designs. Both builders supply the parameters of their kind to
 * Design, which runs DesignCrosstalk and rescales the result. CoefficientSetOrder fixes the stored
 * position of each key combination, and the name and note are worded from the same keys.
 */
#include "tools/filter_tables/loudspeaker_tables.h"

#include "tools/filter_tables/portable_math.h"

namespace {

double AlphaRegularisationDb(int32_t alphaKey) { return -(16.0 - 2.0 * alphaKey); }

// What both table kinds share: the band from 300 Hz, a 48-tap modelling
// delay, a 16-tap fade-in, and A scaled to its peak.
ResponsePair Design(EqualisedSet& set, double speaker, double virtualSource, double betaDb, double bandHighHz,
                    int32_t length, int32_t fadeOut, double peakA) {
  CrosstalkDesign d;
  d.speakerAzimuth = speaker;
  d.virtualAzimuth = virtualSource;
  // Decibels of power: -20 dB becomes 0.01.
  d.regularisation = portable::PowerOfTen(betaDb / 10.0);
  d.bandLowHz = 300.0;
  d.bandHighHz = bandHighHz;
  d.length = length;
  d.modellingDelay = 48;
  d.fadeIn = 16;
  d.fadeOut = fadeOut;
  ResponsePair p = DesignCrosstalk(set, d);
  // One gain, taken from A, serves both responses, which keeps the ratio between them that the
  // cancellation depends on.
  const double g = peakA / Peak(p.a);
  for (double& v : p.a) v *= g;
  for (double& v : p.b) v *= g;
  return p;
}

}  // namespace

ResponsePair BuildStereoTable(EqualisedSet& set, const StereoTableDesign& design) {
  return Design(set, design.span, -1.0, -20.0, design.bandHighHz, 256, 64, 0.36);
}

std::vector<CoefficientSetKeys> CoefficientSetOrder() {
  std::vector<CoefficientSetKeys> order;
  // Alpha runs fastest: position = 16 x speaker index + 4 x azimuth index + alpha index, with
  // indices counted in these lists, which are not sorted.
  for (int32_t speaker : {10, 15, 20, 30, 5}) {
    for (int32_t azimuth : {5, 7, 9, 11}) {
      // Keys 5, 7, 9 and 11 give 30, 40, 50 and 60 degrees.
      const int32_t angle = 30 + (azimuth - 5) * 5;
      for (int32_t alpha : {2, 4, 6, 0}) order.push_back({speaker, azimuth, angle, alpha});
    }
  }
  return order;
}

ResponsePair BuildCoefficientSet(EqualisedSet& set, const CoefficientSetKeys& keys) {
  return Design(set, keys.speakerKey, keys.angle, AlphaRegularisationDb(keys.alphaKey), 6000.0, 512, 128, 0.40);
}

std::string CoefficientSetName(const CoefficientSetKeys& k) {
  return "Speakers +-" + std::to_string(k.speakerKey) + " deg as +-" + std::to_string(k.angle) +
         " deg, alpha " + std::to_string(k.alphaKey);
}

std::string CoefficientSetNote(const CoefficientSetKeys& k) {
  // Band, delay and peak are literals here and must follow Design and BuildCoefficientSet when
  // those change.
  return "KEMAR responses at " + std::to_string(k.angle) +
         " deg (diffuse-field equalised), then regularised cross-talk cancellation for loudspeakers at +-" +
         std::to_string(k.speakerKey) + " deg: beta " + std::to_string(int(AlphaRegularisationDb(k.alphaKey))) +
         " dB, 300 Hz to 6 kHz, bypass outside; 48-tap delay; A peak 0.40.";
}
