// The head-response sets and tail pairs of the speaker virtualizer, one
// family per virtual room.
//
// Every loudspeaker stands at the measurement's distance (1.4 m) at ear
// height; the listener faces the front wall on the room's centre line. A
// head table (1024 taps) holds the loudspeaker's direct sound at one ear,
// its reflections (image sources, up to three surfaces) and the first part
// of the room's diffuse decay; the family's tail pair (taps 1024 to 4095,
// shared by every loudspeaker, as the renderer feeds it the sum of all of
// them) continues that decay at each ear from the same level, and fades to
// silence over its last 512 taps (family 0 stores 7168 tail samples per
// side: past sample 3071 they are that silence). The centre table, which
// the renderer feeds to both outputs, is the mean of the centre
// loudspeaker's two ears.
//
// Level: each loudspeaker's direct sound and reflections are scaled so that
// the direct sound at its near ear peaks at the renderer's level for that
// loudspeaker (front pair, centre, surround pair); the far ear keeps the
// measured level difference. The diffuse part is not scaled with it: it
// belongs to the room, the same in every table.
#pragma once

#include <cstdint>
#include <string>

#include "tools/filter_tables/diffuse_field_eq.h"
#include "tools/filter_tables/late_reverb.h"
#include "tools/filter_tables/room_model.h"
#include "tools/filter_tables/spectrum.h"

struct FamilyDesign {
  const char* name;
  RoomDesign room;
  LateDesign late;
};

inline constexpr int32_t VariantCount = 4;
inline constexpr int32_t HeadLength = 1024;
inline constexpr int32_t TailLength = 3072;
inline constexpr int32_t TailFade = 512;
// Discrete reflections end here; the last 128 taps of a head hold the
// diffuse part alone, so the join at tap 1024 is between two diffuse parts
// of one envelope.
inline constexpr int32_t ReflectionsEnd = 896;

// Loudspeaker azimuths in degrees, to the left; the right-hand ones mirror.
// The variants are front pairs of growing width from variant 3, the
// effect's default, at 40 degrees, the narrowest whose level difference
// between the ears fits the renderer's scale of the front pair (the usual
// 30 degrees has too little); any variant the renderer does not know plays
// variant 2, 45 degrees. The surround pair stands where the usual layout
// puts it.
inline constexpr double FrontAzimuth[VariantCount] = {55.0, 50.0, 45.0, 40.0};
inline constexpr double CentreAzimuth = 0.0;
inline constexpr double SurroundAzimuth = 110.0;

// Peak of the direct sound at the near ear: the renderer's scale (the front
// value balanced so that every variant's far ear stays inside its range).
inline constexpr double FrontPeak = 0.0836;
inline constexpr double CentrePeak = 0.072;
inline constexpr double SurroundPeak = 0.080;

struct FamilyTables {
  Response head[VariantCount][5];  // h0 .. h4 of each variant
  Response tail[2];                // left, right; TailLength taps
};

// The three families are rooms of growing size, all strongly damped: a
// virtualizer wants the loudspeakers out of the head and in front, not a
// room that masks the mix. Against the direct sound of a front loudspeaker
// the reflections stay 8 to 12 dB and the late part 9 to 11 dB below (small
// to large room). Family 1, the effect's default, is the middle one.
inline constexpr int32_t FamilyCount = 3;
extern const FamilyDesign FamilyDesigns[FamilyCount];

// The noise of family f starts from seeds 1000 (f + 1) to 1000 (f + 1) + 6
// (tail, centre, surround, the four front pairs); see late_reverb.h.
FamilyTables BuildFamily(EqualisedSet& set, const FamilyDesign& family, uint64_t seed);
