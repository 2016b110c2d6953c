// The early part of a virtual room: the direct sound of a loudspeaker and
// its specular reflections from the walls, floor and ceiling of a
// rectangular room, by image sources. Each reflection is heard through the
// equalised measured response of the grid point nearest to its direction of
// arrival, delayed by its extra path, attenuated by its extra distance and
// by each surface it meets, and dulled by each bounce.
//
// Coordinates: x towards the front wall, y to the left, z up; the room
// spans [0, length] x [0, width] x [0, height]. The listener sits on the
// room's centre line, so the reflections of a left speaker mirror those of
// the right one, as the renderer assumes.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/filter_tables/diffuse_field_eq.h"
#include "tools/filter_tables/spectrum.h"

struct RoomDesign {
  double length = 0.0, width = 0.0, height = 0.0;  // metres
  double listenerX = 0.0;                          // head from the back wall
  double earHeight = 1.2;
  double wallReflection = 0.0;  // amplitude factor of each of the four walls
  double floorReflection = 0.0;
  double ceilingReflection = 0.0;
  int32_t maxOrder = 3;  // surfaces met by the latest image
};

struct Reflection {
  int32_t delay = 0;     // samples after the direct sound
  double gain = 0.0;     // distance and surfaces
  int32_t bounces = 0;   // surfaces met
  int32_t point = 0;     // grid point of the arrival direction
};

inline constexpr double SpeakerDistance = 1.4;  // metres, the measurement's
inline constexpr double SpeedOfSound = 343.0;   // metres per second
// Taps of the response through which a reflection is heard (its last 64
// faded); the measured responses hold little energy beyond.
inline constexpr int32_t ReflectionLength = 256;

// The image sources of a loudspeaker at `azimuth` degrees (elevation 0,
// SpeakerDistance from the head) whose reflection ends before tap `length`
// of the response; sorted by delay (equal delays in lattice order).
std::vector<Reflection> ImageSources(const MeasuredSet& set, const RoomDesign& room,
                                     double azimuth, int32_t length);

// Direct sound plus the reflections that end before `reflectionsEnd` at
// one ear, `length` taps.
Response EarlyResponse(EqualisedSet& set, const RoomDesign& room, double azimuth, int32_t ear,
                       int32_t length, int32_t reflectionsEnd);
