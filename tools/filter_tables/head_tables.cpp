#include "tools/filter_tables/head_tables.h"

#include "tools/filter_tables/portable_math.h"

namespace {

// Ears of a left-hand loudspeaker: near (left, 0) and far (right, 1).
constexpr int32_t kNear = 0;
constexpr int32_t kFar = 1;

struct Pair {
  Response nearEar, farEar;
};

// Direct sound and reflections of a left-hand loudspeaker, scaled so that
// its direct sound peaks at `peak` at the near ear.
Pair SpeakerPair(EqualisedSet& set, const RoomDesign& room, double azimuth, double peak) {
  const int32_t point = set.Measured().Exact(azimuth, 0.0);
  const double gain = peak / Peak(set.At(point, kNear));
  Pair p{EarlyResponse(set, room, azimuth, kNear, HeadLength, ReflectionsEnd),
         EarlyResponse(set, room, azimuth, kFar, HeadLength, ReflectionsEnd)};
  for (double& v : p.nearEar) v *= gain;
  for (double& v : p.farEar) v *= gain;
  return p;
}

void Add(Response& h, const Response& x) {
  for (size_t i = 0; i < h.size(); ++i) h[i] += x[i];
}

}  // namespace

// Room: length x width x height, listener from the back wall, ear height;
// amplitude factors of walls, floor (carpeted), ceiling; three surfaces at
// most. Late part: reverberation time below and above 3 kHz, RMS at tap
// 1024, rise from the first reflections to full density.
const FamilyDesign FamilyDesigns[FamilyCount] = {
    {"small room", {4.0, 3.2, 2.5, 1.8, 1.2, 0.50, 0.45, 0.55, 3}, {0.20, 0.12, 0.0011, 150, 400}},
    {"medium room", {6.0, 4.6, 2.8, 2.6, 1.2, 0.55, 0.45, 0.60, 3}, {0.30, 0.18, 0.0014, 250, 600}},
    {"large room", {9.0, 6.5, 3.4, 4.0, 1.2, 0.60, 0.50, 0.65, 3}, {0.45, 0.27, 0.0017, 350, 800}},
};

FamilyTables BuildFamily(EqualisedSet& set, const FamilyDesign& family, uint64_t seed) {
  FamilyTables t;
  Response late[2];

  // Shared by the variants: centre and surround pair.
  Pair centre = SpeakerPair(set, family.room, CentreAzimuth, CentrePeak);
  Response h2(HeadLength);
  for (int32_t i = 0; i < HeadLength; ++i) h2[size_t(i)] = 0.5 * (centre.nearEar[size_t(i)] + centre.farEar[size_t(i)]);
  LateReverb(family.late, seed + 1, 0, HeadLength, late[0], late[1]);
  Add(h2, late[0]);

  Pair surround = SpeakerPair(set, family.room, SurroundAzimuth, SurroundPeak);
  LateReverb(family.late, seed + 2, 0, HeadLength, late[0], late[1]);
  Add(surround.nearEar, late[0]);
  Add(surround.farEar, late[1]);

  for (int32_t v = 0; v < VariantCount; ++v) {
    Pair front = SpeakerPair(set, family.room, FrontAzimuth[v], FrontPeak);
    LateReverb(family.late, seed + 3 + uint64_t(v), 0, HeadLength, late[0], late[1]);
    Add(front.nearEar, late[0]);
    Add(front.farEar, late[1]);
    t.head[v][0] = front.nearEar;
    t.head[v][1] = front.farEar;
    t.head[v][2] = h2;
    t.head[v][3] = surround.nearEar;
    t.head[v][4] = surround.farEar;
  }

  LateReverb(family.late, seed, LateJoinTap, TailLength, t.tail[0], t.tail[1]);
  for (Response& r : t.tail) r = FadeOut(r, TailLength, TailFade);
  return t;
}
