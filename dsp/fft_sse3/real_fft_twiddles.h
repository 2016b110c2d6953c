// The split and merge twiddles of the real FFT of the four-lane columns
// (column 1 builds them here; columns 2 and 3 each have their own split
// twiddles and share column 2's merge twiddles), N = 2^order real points,
// order >= 4: N/4
// complex values for i = 1 .. N/4 (not from 0), in records of four bins i =
// 4g + 1 .. 4g + 4: their four real parts, then their four imaginary parts
// (32 bytes). Read from a quarter sine table of sineOrder >= order with the
// stride 2^(sineOrder - order); no trigonometric function is called.
//
// Split: 0.5 cos(2 pi i / N) (the float product 0.5f S[(N/4 - i) f]) and
// 0.5 - 0.5 sin(2 pi i / N) (in double from the float S[i f], rounded).
// Merge (quarter twiddles): cos(2 pi i / N) = S[(N/4 - i) f] and
// -sin(2 pi i / N) = 0 - S[i f]. Each table takes 2N bytes from a 32-byte
// aligned destination; the builders return the first 32-byte boundary
// behind it.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

template <typename Column>
struct RealFftTwiddles {
  static float* BuildRealSplitTwiddles(int32_t order, const float* sine, int32_t sineOrder,
                                       float* destination);
  static float* BuildQuarterTwiddles(int32_t order, const float* sine, int32_t sineOrder,
                                     float* destination);
};

extern template struct RealFftTwiddles<column1::Column>;
extern template struct RealFftTwiddles<column2::Column>;
extern template float* RealFftTwiddles<column3::Column>::BuildRealSplitTwiddles(int32_t,
                                                                                const float*,
                                                                                int32_t, float*);
