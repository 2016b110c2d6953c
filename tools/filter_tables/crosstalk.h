// Loudspeaker filters of the stereo stage and of the coefficient sets:
// regularised cross-talk cancellation for a symmetric pair of loudspeakers.
//
// A loudspeaker pair at +-k degrees reaches the ears through the near-ear
// response P_near and the far-ear response P_far (equalised measured
// responses at azimuth k). In sum and difference form the pair is two
// independent channels, P_near + P_far and P_near - P_far, so the 2 x 2
// inverse is two scalar inverses. Each is regularised (Kirkeby's fast
// deconvolution): C = conj(P) / (|P|^2 + beta), beta relative to the plant's
// mean near-ear level from 1 to 4 kHz. The processing works in a band;
// outside it, where the difference channel is too weak to invert (low
// frequencies) or the ears' details too individual (high frequencies), the
// loudspeakers play the input unprocessed, with a half-cosine crossfade over
// an octave on the octave scale at each edge. The filters are made
// on a 4096-point grid, delayed by the near ear's onset plus a modelling
// delay so that the inverse is causal, and cut to their length with
// half-cosine fades at both ends (first and last tap 0).
//
// A response pair A (same side) and B (other side) follows from the sum and
// difference filters as A = (S + D)/2, B = (S - D)/2.
#pragma once

#include <cstdint>

#include "tools/filter_tables/diffuse_field_eq.h"
#include "tools/filter_tables/spectrum.h"

struct CrosstalkDesign {
  double speakerAzimuth = 30.0;  // the real loudspeakers at +- this
  double virtualAzimuth = -1.0;  // virtual sources at +- this; < 0: none
  double regularisation = 0.01;  // beta, relative to the plant's level
  double bandLowHz = 200.0;      // where the processing works
  double bandHighHz = 8000.0;
  int32_t length = 256;          // taps of A and B
  int32_t modellingDelay = 24;   // taps after the onset
  int32_t fadeIn = 16;
  int32_t fadeOut = 64;
  double gain = 1.0;
};

struct ResponsePair {
  Response a, b;
};

// With no virtual sources, the pair cancels the cross-talk of binaural
// input: played over the loudspeakers, each ear hears its own channel. With
// virtual sources at +-theta, it first places the two input channels there
// (through the measured responses at theta) and then cancels, so that the
// loudspeaker pair sounds like a pair at +-theta.
ResponsePair DesignCrosstalk(EqualisedSet& set, const CrosstalkDesign& design);
