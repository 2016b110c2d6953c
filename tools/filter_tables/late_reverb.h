// The late, diffuse part of a virtual room: decaying noise at the two ears,
// the same envelope in every response of a room, so that the part inside the
// head tables (up to tap 1023) and the shared tail (from tap 1024) join at
// one level.
//
// The noise of each ear is its own above `coherentBelowHz` and shared by the
// two ears below it, as a diffuse field is at a head's two ears (their
// distance is small against the long wavelengths). It then decays in two
// bands split at `splitHz`, the upper one faster, as air and soft surfaces
// absorb high frequencies first. Splits are complementary one-pole pairs.
#pragma once

#include <cstdint>

#include "tools/filter_tables/spectrum.h"

struct LateDesign {
  double reverbTimeLow = 0.0;   // seconds for 60 dB of decay below splitHz
  double reverbTimeHigh = 0.0;  // and above it
  double levelAtJoin = 0.0;     // RMS of the envelope at tap 1024
  int32_t onsetTap = 0;         // the late part rises from 0 here
  int32_t fullTap = 0;          // to its full envelope here (half cosine)
  double splitHz = 3000.0;
  double coherentBelowHz = 700.0;
};

inline constexpr int32_t LateJoinTap = 1024;

// Taps [first, first + count) of the late part at the left and right ear,
// from three noise streams (left, right, shared) seeded from `seed`.
void LateReverb(const LateDesign& design, uint64_t seed, int32_t first, int32_t count,
                Response& left, Response& right);
