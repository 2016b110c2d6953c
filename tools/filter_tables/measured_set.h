// The measured head-related set the tables are derived from, read through
// libmysofa without its loudness normalisation. Only measured grid points
// are used: interpolating between them would smear the responses' peaks.
//
// Coordinates are the file's: azimuth in degrees counter-clockwise from the
// front (positive to the left), elevation in degrees up from the horizontal
// plane. Ear 0 is the left ear, ear 1 the right.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/filter_tables/spectrum.h"

class MeasuredSet {
 public:
  static constexpr int32_t Length = 512;
  static constexpr double Rate = 44100.0;

  // Empty on failure, with `error` saying why.
  bool Load(const std::string& path, std::string& error);

  int32_t Count() const { return static_cast<int32_t>(azimuth_.size()); }
  double Azimuth(int32_t point) const { return azimuth_[size_t(point)]; }
  double Elevation(int32_t point) const { return elevation_[size_t(point)]; }
  // 512 samples of one ear's response at a grid point.
  Response Measured(int32_t point, int32_t ear) const;

  // The grid point at exactly (azimuth, elevation), azimuth taken modulo
  // 360; -1 when the set has none.
  int32_t Exact(double azimuth, double elevation) const;
  // The grid point nearest to the direction (x front, y left, z up; any
  // length above 0).
  int32_t Nearest(double x, double y, double z) const;

  // The share of the sphere each point stands for: its elevation ring's
  // band (5 degrees above and below, cut at the poles) divided evenly among
  // the ring's points. The weights sum to the covered part of the sphere.
  std::vector<double> SolidAngleWeights() const;

 private:
  std::vector<double> azimuth_, elevation_;
  std::vector<double> unit_;  // x, y, z per point
  std::vector<float> data_;   // point, ear, sample
};
