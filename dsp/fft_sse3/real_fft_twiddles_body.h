// The definitions of RealFftTwiddles, included only by the column files.
#pragma once

#include "dsp/core/fft_align.h"
#include "dsp/fft_sse3/real_fft_twiddles.h"

namespace {

// Fills the real-FFT twiddle tables by reading a quarter sine table from both ends, upwards for
// the sine and downwards for the cosine. Both builders run one loop, and this enumeration picks
// the split or the merge formula at compile time. The column does not enter the arithmetic.
enum class RealTwiddles { Split, Merge };

template <typename Column, RealTwiddles Kind>
float* BlockedRealTwiddles(int32_t order, const float* sine, int32_t sineOrder,
                           float* destination) {
  const int64_t quarter = (int64_t{1} << order) / 4;
  const int64_t stride = int64_t{1} << (sineOrder - order);
  for (int64_t g = 0; g < quarter / 4; ++g) {
    float* record = destination + 8 * g;
    for (int64_t lane = 0; lane < 4; ++lane) {
      const int64_t i = 4 * g + 1 + lane;
      // With order 4 and sineOrder 6, quarter and stride are both 4: i = 1 reads sine[12] and
      // sine[4], i = 4 reads sine[0] and sine[16], so the table must include its end point.
      const float cosine = sine[(quarter - i) * stride];
      const float s = sine[i * stride];
      if constexpr (Kind == RealTwiddles::Split) {
        record[lane] = 0.5f * cosine;
        record[4 + lane] = static_cast<float>(0.5 - 0.5 * static_cast<double>(s));
      } else {
        record[lane] = cosine;
        record[4 + lane] = 0.0f - s;
      }
    }
  }
  // The size is in bytes: quarter / 4 records of 32.
  return AlignedEnd<float>(destination, 8 * quarter);
}

}  // namespace

template <typename Column>
float* RealFftTwiddles<Column>::BuildRealSplitTwiddles(int32_t order, const float* sine,
                                                       int32_t sineOrder, float* destination) {
  return BlockedRealTwiddles<Column, RealTwiddles::Split>(order, sine, sineOrder, destination);
}

template <typename Column>
float* RealFftTwiddles<Column>::BuildQuarterTwiddles(int32_t order, const float* sine,
                                                     int32_t sineOrder, float* destination) {
  return BlockedRealTwiddles<Column, RealTwiddles::Merge>(order, sine, sineOrder, destination);
}
