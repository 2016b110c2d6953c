// The loudspeaker-side tables: the five stereo filter tables and the 80
// coefficient sets, all regularised cross-talk cancellers (see crosstalk.h).
//
// Stereo filter table i cancels the cross-talk of loudspeakers at +- the
// span of row i for the binaural output of the speaker virtualizer, so that
// each ear hears its own channel. Narrow spans need large cross-path signals
// that only cancel in a small listening spot at high frequencies; their
// processed band ends lower. Beta -20 dB, band from 300 Hz, 48-tap
// modelling delay, 256 taps with a 16-tap fade-in and a 64-tap fade-out;
// each table is scaled so that A peaks at 0.36.
//
// A coefficient set makes loudspeakers at +- its speaker key (degrees)
// sound like a pair at +- its angle: the measured responses at the angle,
// then cancellation for the real pair. The alpha key sets the
// regularisation, beta = -(16 - 2 alpha) dB: 0 widens most, 6 is the
// gentlest and most tolerant of head movement. Band 300 Hz to 6 kHz, 48-tap
// modelling delay, 512 taps with a 16-tap fade-in and a 128-tap fade-out;
// each set is scaled so that A peaks at 0.40.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/filter_tables/crosstalk.h"

struct StereoTableDesign {
  double span;        // degrees
  double bandHighHz;  // top of the processed band
};

inline constexpr StereoTableDesign StereoTableDesigns[5] = {
    {5.0, 8000.0}, {10.0, 8000.0}, {15.0, 10000.0}, {20.0, 12000.0}, {30.0, 12000.0}};

ResponsePair BuildStereoTable(EqualisedSet& set, const StereoTableDesign& design);

struct CoefficientSetKeys {
  int32_t speakerKey;
  int32_t azimuthKey;
  int32_t angle;
  int32_t alphaKey;
};

// The 80 key combinations in stored order.
std::vector<CoefficientSetKeys> CoefficientSetOrder();

ResponsePair BuildCoefficientSet(EqualisedSet& set, const CoefficientSetKeys& keys);
std::string CoefficientSetName(const CoefficientSetKeys& keys);
std::string CoefficientSetNote(const CoefficientSetKeys& keys);
