// The definitions of FftTableBuilders, included only by the column files.
#pragma once

#include "dsp/core/fft_align.h"
#include "dsp/core/fft_table_steps.h"
#include "dsp/core/fft_tables.h"
#include "dsp/fft_sse3/fft_table_builders.h"

namespace {

// Advances c = rev(i) to rev(i + 1) over `count` values (a power of two):
// the reverse-carry increment.
inline int32_t NextReversed(int32_t c, int32_t count) {
  int32_t h = count / 2;
  // Clears the run of ones from the top bit down, then sets the next lower bit: with count = 8, c
  // = 6 (the reversal of 3) loses 4 and 2 and returns 1, the reversal of 4. The h > 0 test ends
  // the loop for c = count - 1, which wraps to 0.
  while (h <= c && h > 0) {
    c -= h;
    h /= 2;
  }
  return c + h;
}

}  // namespace

template <typename Column>
int32_t* FftTableBuilders<Column>::BuildBitReverseIndex(int32_t a, int32_t* table) {
  if (a < 2) return table;
  const int32_t m = int32_t{1} << (a - 2);
  int32_t c = 0;
  for (int32_t i = 1; i < m; ++i) {
    c = NextReversed(c, m);
    table[i] = 2 * c;
  }
  table[0] = 0;
  table[m] = 0;
  return AlignedEnd<int32_t>(table, 4 * (int64_t{m} + 1));
}

template <typename Column>
int32_t* FftTableBuilders<Column>::BuildBlockedBitReverseTable(int32_t a, int32_t b,
                                                               int32_t* table) {
  const int32_t tiles = int32_t{1} << (a - 2 * b);
  int32_t c = 0;
  table[0] = 0;
  // For a = 14 and b = 6 the four entries are 0, 128, 64, 192; for a = 12 there is one tile and
  // the loop does not run.
  for (int32_t i = 1; i < tiles; ++i) {
    c = NextReversed(c, tiles);
    table[i] = c << b;
  }
  if constexpr (FftColumnTraits<Column>::kPairsFromColumn0) {
    return column0::BuildBitReversePairs(2 * b, table + tiles);
  } else {
    return BitReversePairsOf<Column>(2 * b, table + tiles);
  }
}

template <typename Column>
float* FftTableBuilders<Column>::BuildSimdTwiddles(int32_t m, const float* sine,
                                                   int32_t sineOrder, float* destination) {
  const int64_t n = int64_t{1} << m;
  if (n <= 8) return destination;
  const int64_t period = int64_t{1} << sineOrder;
  float* out = destination;
  for (int32_t d = 2; d < m;) {
    const int32_t radix = FftColumnTraits<Column>::StageRadix(m, d);
    d += radix == 8 ? 3 : 2;
    const int64_t span = int64_t{1} << d;
    const int64_t s = span / radix;
    // Needs sineOrder >= d. With sineOrder = 10 and d = 4 the stride is 64, so k = j = 3 reads at
    // 576, 9/16 of the period.
    const int64_t stride = int64_t{1} << (sineOrder - d);
    for (int64_t c = 0; c < s / 4; ++c) {
      for (int64_t k = 1; k < radix; ++k, out += 8) {
        for (int64_t lane = 0; lane < 4; ++lane) {
          // Read in the period of the sine table: t = k j stride < T.
          const Twiddle w = TwiddleAt(sine, 1, period, k * (4 * c + lane) * stride);
          out[lane] = w.re;
          out[4 + lane] = w.im;
        }
      }
    }
  }
  // The stages fill 8 (span - s) bytes each, 8N - 32 in sum, so out ends 32 bytes short of this
  // address.
  return destination + 2 * n;
}
