// The FIR operations of the four columns side by side, a record that is
// destroyed with the test, and the double-precision references.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "dsp/fft_sse3/tests/column_guard.h"
#include "dsp/realfft_fir/fir_filter.h"
#include "dsp/realfft_fir/tests/owned_record.h"

struct FirColumn {
  int32_t column;
  int32_t (*create)(FirState**, const float*, int32_t, const float*);
  int32_t (*process)(const float*, float*, int32_t, FirState*);
};

inline const FirColumn kFirColumns[] = {
    {0, column0::Fir::FirCreate, column0::Fir::FirProcess},
    {1, column1::Fir::FirCreate, column1::Fir::FirProcess},
    {2, column2::Fir::FirCreate, column2::Fir::FirProcess},
    {3, column3::Fir::FirCreate, column3::Fir::FirProcess},
};

inline void PrintTo(const FirColumn& c, std::ostream* os) { *os << "column " << c.column; }

inline std::string FirColumnName(const testing::TestParamInfo<FirColumn>& info) {
  return "Column" + std::to_string(info.param.column);
}

using OwnedFir = OwnedRecord<FirState, column0::FirDestroy>;

inline std::vector<float> RandomSignal(size_t n, uint32_t seed, float scale = 1.0f) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-scale, scale);
  std::vector<float> v(n);
  for (float& x : v) x = d(rng);
  return v;
}

// y[t] = sum h[k] x[t-k] over the past (delay[0] newest) and the input, in
// double.
inline std::vector<double> NaiveFir(const std::vector<float>& h, const std::vector<float>& delay,
                                    const std::vector<float>& x) {
  const int64_t n = static_cast<int64_t>(h.size());
  std::vector<double> y(x.size());
  for (int64_t t = 0; t < static_cast<int64_t>(x.size()); ++t) {
    double acc = 0;
    for (int64_t k = 0; k < n; ++k) {
      const int64_t at = t - k;
      const double v = at >= 0 ? x[size_t(at)] : (delay.empty() ? 0.0 : delay[size_t(-at - 1)]);
      acc += double(h[size_t(k)]) * v;
    }
    y[size_t(t)] = acc;
  }
  return y;
}

// The largest |got - want| relative to sum |h| times the largest |x|: the
// scale of a float error in any output.
inline double FirError(const std::vector<float>& got, const std::vector<double>& want,
                       const std::vector<float>& h, double xMax) {
  double taps = 0, error = 0;
  for (float v : h) taps += std::fabs(v);
  for (size_t i = 0; i < want.size(); ++i) error = std::max(error, std::fabs(got[i] - want[i]));
  return error / (taps * xMax);
}
