/*
 * Copies a SOFA file's grid and responses into flat arrays and answers lookups on them. Load
 * checks the layout first, because the other methods index with fixed strides: three unit-vector
 * components per point, and two ears of Length samples per point. The lookups return point
 * numbers, which Measured turns into samples.
 */
#include "tools/filter_tables/measured_set.h"

#include <mysofa.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/filter_tables/portable_math.h"

namespace {

constexpr double kDegree = portable::Pi / 180.0;

bool Near(double a, double b) { return std::fabs(a - b) < 0.01; }

// fmod keeps the sign of its argument, so -30 comes out as -30 and is lifted to 330.
double Wrap(double azimuth) {
  double a = std::fmod(azimuth, 360.0);
  return a < 0.0 ? a + 360.0 : a;
}

}  // namespace

bool MeasuredSet::Load(const std::string& path, std::string& error) {
  int err = 0;
  MYSOFA_HRTF* h = mysofa_load(path.c_str(), &err);
  if (h == nullptr) {
    error = "cannot read " + path + " as a SOFA file (libmysofa error " + std::to_string(err) + ")";
    return false;
  }
  bool ok = false;
  const char* type = mysofa_getAttribute(h->SourcePosition.attributes, const_cast<char*>("Type"));
  if (h->R != 2 || h->N != Length || h->C != 3) {
    error = "expected two ears of 512-sample responses";
  } else if (h->DataSamplingRate.elements < 1 || h->DataSamplingRate.values[0] != Rate) {
    error = "expected responses at 44100 Hz";
  } else if (type == nullptr || std::string(type) != "spherical") {
    error = "expected source positions in spherical coordinates";
  } else if (h->DataIR.elements != h->M * h->R * h->N) {
    error = "the response array does not match the grid";
  } else {
    ok = true;
    for (unsigned m = 0; m < h->M; ++m) {
      const float* p = h->SourcePosition.values + 3 * m;
      azimuth_.push_back(Wrap(p[0]));
      elevation_.push_back(p[1]);
      const double az = azimuth_.back() * kDegree, el = elevation_.back() * kDegree;
      unit_.push_back(portable::Cos(el) * portable::Cos(az));
      unit_.push_back(portable::Cos(el) * portable::Sin(az));
      unit_.push_back(portable::Sin(el));
    }
    // The samples are copied because mysofa_free below releases the file's arrays.
    data_.assign(h->DataIR.values, h->DataIR.values + h->DataIR.elements);
  }
  mysofa_free(h);
  return ok;
}

Response MeasuredSet::Measured(int32_t point, int32_t ear) const {
  // Point 3, ear 1 starts at sample (3 x 2 + 1) x 512 = 3584.
  const float* p = data_.data() + (size_t(point) * 2 + size_t(ear)) * Length;
  return Response(p, p + Length);
}

int32_t MeasuredSet::Exact(double azimuth, double elevation) const {
  const double a = Wrap(azimuth);
  for (int32_t m = 0; m < Count(); ++m) {
    if (Near(elevation_[size_t(m)], elevation) &&
        (Near(azimuth_[size_t(m)], a) || Near(std::fabs(azimuth_[size_t(m)] - a), 360.0))) {
      return m;
    }
  }
  return -1;
}

int32_t MeasuredSet::Nearest(double x, double y, double z) const {
  int32_t best = 0;
  double bestDot = -2.0;
  const double length = std::sqrt(x * x + y * y + z * z);
  for (int32_t m = 0; m < Count(); ++m) {
    const double* u = unit_.data() + 3 * size_t(m);
    // Cosine of the angle between the directions, so the largest is the nearest. It never falls to
    // the starting -2, and a tie keeps the earlier point.
    const double dot = (u[0] * x + u[1] * y + u[2] * z) / length;
    if (dot > bestDot) {
      bestDot = dot;
      best = m;
    }
  }
  return best;
}

std::vector<double> MeasuredSet::SolidAngleWeights() const {
  // Rings are keyed by the exact stored elevation; values that differ in the last bit count as
  // separate rings.
  std::map<double, int32_t> ring;
  for (double e : elevation_) ++ring[e];
  std::vector<double> w(elevation_.size());
  for (size_t m = 0; m < w.size(); ++m) {
    const double e = elevation_[m];
    const double top = std::min(e + 5.0, 90.0), bottom = std::max(e - 5.0, -90.0);
    // Area of a zone on the unit sphere: about 1.095 at elevation 0, but 0.024 at 90, where the
    // cut leaves only 85 to 90 degrees.
    const double band = 2.0 * portable::Pi * (portable::Sin(top * kDegree) - portable::Sin(bottom * kDegree));
    w[m] = band / ring[e];
  }
  return w;
}
