// Diffuse-field equalisation of the measured set. The measurements carry the
// response of the loudspeaker and the microphones as well as the ear canal's
// resonance; all of it is common to every direction, so dividing every
// response by the set's average over the sphere leaves the directional cues
// and a balanced timbre. The equaliser is minimum-phase, so it adds no delay
// and no pre-echo.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/filter_tables/measured_set.h"
#include "tools/filter_tables/spectrum.h"

struct DiffuseFieldEqDesign {
  int32_t length = 384;        // taps of the equaliser
  int32_t fade = 96;           // half-cosine fade at its end
  double lowHoldHz = 80.0;     // below: no more lift than at this frequency
  double highHoldHz = 14000.0; // above: no more lift than at this frequency
};

// The design, as a function of the whole set: the solid-angle weighted power
// average over every grid point and both ears on a 1024-point grid, smoothed
// over a third of an octave, inverted (magnitude 1/sqrt), held constant
// outside [lowHoldHz, highHoldHz] where the measurement has too little
// energy to invert, normalised to 1 at 1 kHz, and made minimum-phase through
// the folded real cepstrum.
Response DesignDiffuseFieldEq(const MeasuredSet& set, const DiffuseFieldEqDesign& design);

// The measured set seen through the equaliser. Responses are made on first
// use and kept.
class EqualisedSet {
 public:
  // Taps of an equalised response: 512 + 384 - 1, the last 128 faded out.
  static constexpr int32_t Length = 895;
  static constexpr int32_t Fade = 128;

  EqualisedSet(const MeasuredSet& set, const DiffuseFieldEqDesign& design);

  const MeasuredSet& Measured() const { return set_; }
  const Response& At(int32_t point, int32_t ear);

 private:
  const MeasuredSet& set_;
  Response eq_;
  std::vector<Response> cache_;  // point x 2 + ear; empty until made
};
