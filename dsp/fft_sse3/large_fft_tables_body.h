// The definitions of LargeFftTables, included only by the column files.
#pragma once

#include <algorithm>

#include "dsp/core/fft_table_steps.h"
#include "dsp/fft_sse3/fft_table_builders.h"
#include "dsp/fft_sse3/large_fft_tables.h"

template <typename Column>
uint8_t* LargeFftTables<Column>::BuildLargeFftTables(FftPlanRecord* plan, int32_t order,
                                                     const float* sine, int32_t sineOrder,
                                                     uint8_t* tables) {
  using Builders = ColumnTableBuilders<Column>;
  constexpr int32_t kBlocked = FftColumnTraits<Column>::kBlockedBitReverseOrder;
  if (order < kBlocked) {
    Builders::BuildBitReverseIndex(order, plan->bitReverseTable);
  } else {
    Builders::BuildBlockedBitReverseTable(order, 6, plan->bitReverseTable);
  }
  uint8_t* end = BuildFourStepTables(plan, order, sine, sineOrder, 0, tables);
  // Must follow the call above, whose innermost level assigns workBytes afresh and would discard
  // this minimum.
  if (order >= kBlocked) plan->workBytes = std::max(plan->workBytes, 65536);
  return end;
}

template <typename Column>
uint8_t* LargeFftTables<Column>::BuildFourStepTables(FftPlanRecord* plan, int32_t order,
                                                     const float* sine, int32_t sineOrder,
                                                     int32_t depth, uint8_t* start) {
  using Steps = FourStepTables<Column, FourStepUser::TableBuilding>;
  const int32_t x = Steps::FourStepTable[order];
  const int32_t b = order - x;
  const int64_t n2 = int64_t{1} << b;
  const int64_t width = int64_t{1} << (Steps::FourStepStripTable[order] - x);
  uint8_t* out;
  if (b <= FftColumnTraits<Column>::kDirectLimit) {
    plan->twiddles = reinterpret_cast<float*>(start);
    out = reinterpret_cast<uint8_t*>(
        ColumnTableBuilders<Column>::BuildSimdTwiddles(b, sine, sineOrder, plan->twiddles));
    // A plain assignment, since this level finishes first; the enclosing levels only raise the
    // value as the recursion returns.
    plan->workBytes = static_cast<int32_t>(8 * n2);
  } else {
    // The row tables go first, so this level's region starts where the deeper one's ends.
    out = BuildFourStepTables(plan, b, sine, sineOrder, depth + 1, start);
  }
  float* region = reinterpret_cast<float*>(out);
  plan->crossTwiddles[depth] = region;

  const int64_t period = int64_t{1} << sineOrder;
  float* record = region;
  // StripPasses reads the records strictly in sequence and hands its end pointer to the next
  // strip, so this loop nesting is the storage order and must change only together with the
  // passes.
  for (int64_t strip = 0; strip < n2 / width; ++strip) {
    int64_t product = 1;
    // c is the log2 of the span reached, starting from the finished rows. With 7 bits to merge the
    // radices are 8, 4, 4 (7, 4, then 2 left).
    for (int32_t c = b; c < order;) {
      const int32_t radix = ColumnPassRadix(order - c);
      c += radix == 4 ? 2 : 3;
      const int64_t stride = int64_t{1} << (sineOrder - c);
      for (int64_t i = 0; i < product; ++i) {
        for (int64_t g = 0; g < width / 4; ++g) {
          for (int64_t k = 1; k < radix; ++k, record += 8) {
            for (int64_t lane = 0; lane < 4; ++lane) {
              // j stays below product * n2 = 2^c / radix, so k * j < 2^c and the index k * j *
              // stride stays below the period.
              const int64_t j = i * n2 + strip * width + 4 * g + lane;
              const Twiddle w = TwiddleAt(sine, 1, period, k * j * stride);
              record[lane] = w.re;
              record[4 + lane] = w.im;
            }
          }
        }
      }
      // A pass has written 2 (radix - 1) * width * product floats, the 6 or 14 times segment by
      // which StripPasses advances.
      product *= radix;
    }
  }
  const int64_t strip = int64_t{1} << Steps::FourStepStripTable[order];
  plan->workBytes = static_cast<int32_t>(std::max<int64_t>(plan->workBytes, 8 * strip));
  // Steps over the full reserved 8 * 2^order bytes, not to record, which ends 8 * n2 bytes
  // earlier.
  return out + 8 * (int64_t{1} << order);
}
