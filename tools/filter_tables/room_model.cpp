/*
 * Builds a loudspeaker's early response from mirrored copies of it. ImageSources combines the
 * per-axis images from AxisImages into reflections with a delay, gain, bounce count and grid
 * point. EarlyResponse lays down the direct sound and adds each reflection, filtered, at its
 * delay; delays count from the direct sound, which starts at tap 0.
 */
#include "tools/filter_tables/room_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/filter_tables/portable_math.h"

namespace {

constexpr double kDegree = portable::Pi / 180.0;
constexpr int32_t kReflectionFade = 64;

// One axis of the image lattice: coordinate (1 - 2u) p + 2 q L meets the
// surface at 0 |q - u| times and the one at L |q| times.
struct AxisImage {
  double coordinate;
  int32_t lowHits, highHits;
};

// With p = 2 and size 5, q = 0, u = 1 gives -2 (one hit at 0), q = 1, u = 1 gives 8 (one hit at
// 5), and q = 1, u = 0 gives 12 (one hit at each).
std::vector<AxisImage> AxisImages(double p, double size, int32_t maxOrder) {
  std::vector<AxisImage> images;
  for (int32_t q = -maxOrder; q <= maxOrder; ++q) {
    for (int32_t u = 0; u <= 1; ++u) {
      const AxisImage image{(1 - 2 * u) * p + 2.0 * q * size, std::abs(q - u), std::abs(q)};
      if (image.lowHits + image.highHits <= maxOrder) images.push_back(image);
    }
  }
  return images;
}

double Power(double base, int32_t n) {
  double r = 1.0;
  for (int32_t i = 0; i < n; ++i) r *= base;
  return r;
}

// A surface absorbs more at high frequencies: each bounce passes (1, 2, 1)/4,
// 3 dB down at 11 kHz.
Response BounceFilter(int32_t bounces) {
  // A single unit tap leaves zero bounces unchanged. Each pass adds two taps and keeps the gain at
  // 0 Hz at 1.
  Response h{1.0};
  for (int32_t b = 0; b < bounces; ++b) h = Convolve(h, {0.25, 0.5, 0.25});
  return h;
}

}  // namespace

std::vector<Reflection> ImageSources(const MeasuredSet& set, const RoomDesign& room,
                                     double azimuth, int32_t length) {
  const double lx = room.listenerX, ly = room.width / 2.0, lz = room.earHeight;
  const double sx = lx + SpeakerDistance * portable::Cos(azimuth * kDegree);
  const double sy = ly + SpeakerDistance * portable::Sin(azimuth * kDegree);
  const double sz = lz;
  std::vector<Reflection> out;
  for (const AxisImage& x : AxisImages(sx, room.length, room.maxOrder)) {
    for (const AxisImage& y : AxisImages(sy, room.width, room.maxOrder)) {
      for (const AxisImage& z : AxisImages(sz, room.height, room.maxOrder)) {
        const int32_t bounces = x.lowHits + x.highHits + y.lowHits + y.highHits + z.lowHits + z.highHits;
        // Zero bounces is the loudspeaker itself, which EarlyResponse adds. The order is checked
        // again because each axis was limited on its own and the three can add up to more.
        if (bounces == 0 || bounces > room.maxOrder) continue;
        const double dx = x.coordinate - lx, dy = y.coordinate - ly, dz = z.coordinate - lz;
        const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        Reflection r;
        // An image at 2.8 m arrives 1.4 / 343 x 44100 = 180 samples late, with a distance gain of
        // 0.5.
        r.delay = static_cast<int32_t>(
            std::nearbyint((distance - SpeakerDistance) / SpeedOfSound * MeasuredSet::Rate));
        r.bounces = bounces;
        // The bounce filter lengthens the response by two taps per bounce. With an end of 896,
        // three bounces allow a delay of at most 634.
        if (r.delay + ReflectionLength + 2 * bounces > length) continue;
        r.gain = SpeakerDistance / distance * Power(room.wallReflection, x.lowHits + x.highHits + y.lowHits + y.highHits) *
                 Power(room.floorReflection, z.lowHits) * Power(room.ceilingReflection, z.highHits);
        r.point = set.Nearest(dx, dy, dz);
        out.push_back(r);
      }
    }
  }
  // Stability fixes the order of equal delays, and so the rounding when EarlyResponse sums them,
  // whichever standard library is used.
  std::stable_sort(out.begin(), out.end(), [](const Reflection& a, const Reflection& b) { return a.delay < b.delay; });
  return out;
}

// The azimuth must be a grid point at elevation 0, and reflectionsEnd must not exceed length: the
// limit applied in ImageSources is what keeps the additions below inside h.
Response EarlyResponse(EqualisedSet& set, const RoomDesign& room, double azimuth, int32_t ear,
                       int32_t length, int32_t reflectionsEnd) {
  Response h(static_cast<size_t>(length), 0.0);
  const int32_t direct = set.Measured().Exact(azimuth, 0.0);
  const Response& d = set.At(direct, ear);
  for (size_t i = 0; i < d.size() && i < h.size(); ++i) h[i] = d[i];
  for (const Reflection& r : ImageSources(set.Measured(), room, azimuth, reflectionsEnd)) {
    const Response heard = Convolve(FadeOut(set.At(r.point, ear), ReflectionLength, kReflectionFade),
                                    BounceFilter(r.bounces));
    for (size_t i = 0; i < heard.size(); ++i) h[size_t(r.delay) + i] += r.gain * heard[i];
  }
  return h;
}
