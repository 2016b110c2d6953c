/*
 * Sizes and fills the lookup tables of an FFT plan: twiddles taken from one quarter-wave sine
 * source, and bit-reversal index pairs. Builders chain by address, each returning where the next
 * table starts, so the order of calls fixes the memory layout. The two size functions branch on
 * FourStepTable just as the two large-plan builders do and must reserve at least what those write,
 * so a layout change on one side needs its counterpart on the other.
 */
#include "dsp/core/fft_tables.h"

#include <algorithm>
#include <cmath>

#include "dsp/core/fft_align.h"
#include "dsp/core/column_traits.h"
#include "dsp/core/fft_interleaved_kernels.h"
#include "dsp/core/fft_table_steps.h"

namespace {

// Needs sineOrder >= order, since a negative shift count is undefined. Order 10 read from an
// order-12 table gives a step of 4.
int64_t Stride(int32_t sineOrder, int32_t order) { return int64_t{1} << (sineOrder - order); }

// Radix-2 combine twiddles of length 2^order: (cos, -sin) of 2 pi j / N for
// j < N/4.
float* BuildCombineTwiddles(int32_t order, const float* sine, int32_t sineOrder, float* dest) {
  const int64_t q = (int64_t{1} << order) / 4;
  const int64_t s = Stride(sineOrder, order);
  for (int64_t j = 0; j < q; ++j) {
    // The cosine is the sine read backwards from the quarter point, so j = 0 gives the pair (1,
    // +0).
    dest[2 * j] = sine[(q - j) * s];
    dest[2 * j + 1] = 0.0f - sine[j * s];
  }
  return AlignedEnd<float>(dest, 8 * q);
}

// Adding 31 beforehand turns this into rounding up: 100 + 31 = 131 becomes 128. The 1024-point
// reservation below comes to 8224 bytes, enough for the 257 entries of 24 bytes (6168) that
// BuildRadix4Twiddles writes.
constexpr int64_t RoundDown32(int64_t bytes) { return bytes & ~int64_t{31}; }

// The reservation of a 1024-point Radix4Twiddles.
constexpr int64_t kTwiddles1024Bytes = RoundDown32(8 * 1024 + 39);

}  // namespace

namespace column0 {

// What remains, order minus entry, picks the inner tables: order 20 leaves 10, a single radix-4
// run; order 21 leaves 11, blocks plus combine; order 23 leaves 15, which is decomposed once more.
const int32_t FourStepTable[31] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0..10: a single radix-4 run
    0, 0,                             // 11, 12: 1024-point blocks combined
    5, 6, 7,                          // 13..15
    8, 8, 8,                          // 16..18
    10, 10, 10, 10,                   // 19..22
    8, 8,                             // 23, 24
    10, 10, 10, 10, 10, 10,           // 25..30
};

float* BuildSineTable(int32_t order, float* destination) {
  const int64_t n = int64_t{1} << order;
  const int64_t q = n / 4;
  if (order <= SineTable1024Order) {
    const int64_t s = Stride(SineTable1024Order, order);
    for (int64_t k = 0; k < q; ++k) destination[k] = SineTable1024[k * s];
    // The loop stops before the quarter point, so the peak is stored here. For orders 0 and 1, q
    // is 0 and this is the sole entry.
    destination[q] = 1.0f;
    return AlignedEnd<float>(destination, 4 * (q + 1));
  }
  return ComputeSineTable<Column>(order, destination);
}

float* BuildRadix4Twiddles(int32_t order, const float* sine, int32_t sineOrder,
                           float* destination) {
  const int64_t n = int64_t{1} << order;
  const int64_t s = Stride(sineOrder, order);
  float* entry = destination;
  // The bound N/4 is inclusive, and 3l then reaches at most 3N/4, inside the range TwiddleAt
  // accepts. For N = 16 the last w3 is at 12, which gives (0, 1).
  for (int64_t l = 0; l <= n / 4; ++l, entry += 6) {
    const Twiddle w1 = TwiddleAt(sine, s, n, l);
    const Twiddle w2 = TwiddleAt(sine, s, n, 2 * l);
    const Twiddle w3 = TwiddleAt(sine, s, n, 3 * l);
    entry[0] = w1.re, entry[1] = w1.im;
    entry[2] = w2.re, entry[3] = w2.im;
    entry[4] = w3.re, entry[5] = w3.im;
  }
  return AlignedEnd<float>(destination, 24 * (n / 4 + 1));
}

int32_t* BuildBitReversePairs(int32_t order, int32_t* destination) {
  return BitReversePairsOf<Column>(order, destination);
}

float* BuildRealSplitTwiddles(int32_t order, const float* sine, int32_t sineOrder,
                              float* destination) {
  const int64_t q = (int64_t{1} << order) / 4;
  const int64_t s = Stride(sineOrder, order);
  for (int64_t i = 0; i < q; ++i) {
    destination[2 * i] = 0.5f * sine[(q - i) * s];
    destination[2 * i + 1] = static_cast<float>(0.5 - static_cast<double>(sine[i * s]) * 0.5);
  }
  // With N below 4 the loop writes nothing, yet the address still moves past one 8-byte pair.
  return AlignedEnd<float>(destination, 8 * std::max<int64_t>(q, 1));
}

float* BuildQuarterTwiddles(int32_t order, const float* sine, int32_t sineOrder,
                            float* destination) {
  const int64_t q = (int64_t{1} << order) / 4;
  const int64_t s = Stride(sineOrder, order);
  for (int64_t i = 0; i < q; ++i) {
    destination[2 * i] = sine[(q - i) * s];
    destination[2 * i + 1] = 0.0f - sine[i * s];
  }
  return AlignedEnd<float>(destination, 8 * std::max<int64_t>(q, 1));
}

void LargeFftTableSize(int32_t order, int64_t* planBytes, int64_t* scratchBytes,
                       int64_t* workBytes) {
  if (FourStepTable[order] != 0) {
    FourStepTableSize(order, 0, planBytes, scratchBytes, workBytes);
    return;
  }
  const int64_t n = int64_t{1} << order;
  *planBytes = RoundDown32(n / 4 * 8 + 31) + kTwiddles1024Bytes;
  *scratchBytes = 0;
  *workBytes = 0;
}

// Order 13 has 32 rows and 256 columns: plan bytes 2080 + 65536 + 288 = 67904, scratch 64 + 1024 =
// 1088, work 1024.
void FourStepTableSize(int32_t order, int32_t depth, int64_t* planBytes, int64_t* scratchBytes,
                       int64_t* workBytes) {
  const int32_t a = FourStepTable[order];
  const int64_t rows = int64_t{1} << a;
  const int32_t columnOrder = order - a;
  const int64_t columns = int64_t{1} << columnOrder;
  // Each branch assigns all three counts before this level adds its share below, so callers need
  // not initialise them.
  if (columnOrder <= 10) {
    *planBytes = RoundDown32(8 * columns + 39);
    *scratchBytes = 0;
    *workBytes = 0;
  } else if (FourStepTable[columnOrder] != 0) {
    FourStepTableSize(columnOrder, depth + 1, planBytes, scratchBytes, workBytes);
  } else {
    *planBytes = RoundDown32(columns / 4 * 8 + 31) + kTwiddles1024Bytes;
    *scratchBytes = 0;
    *workBytes = 0;
  }
  *planBytes += 8 * (int64_t{1} << order) + RoundDown32(8 * rows + 39);
  *scratchBytes += RoundDown32(rows + 35) + 32 * rows;
  *workBytes = std::max(*workBytes, 32 * rows);
}

uint8_t* BuildLargeFftTables(FftPlanRecord* plan, int32_t order, const float* sine,
                             int32_t sineOrder, uint8_t* destination, uint8_t* temporary) {
  // This table lies outside the destination chain, so its returned end is dropped;
  // plan->bitReverseTable must be set before the call.
  BuildBitReversePairs(order, plan->bitReverseTable);
  if (FourStepTable[order] != 0) {
    return BuildFourStepTables(plan, order, sine, sineOrder, 0, destination, temporary);
  }
  plan->twiddles = reinterpret_cast<float*>(destination);
  plan->combineTwiddles = BuildRadix4Twiddles(10, sine, sineOrder, plan->twiddles);
  plan->workBytes = 0;
  return reinterpret_cast<uint8_t*>(
      BuildCombineTwiddles(order, sine, sineOrder, plan->combineTwiddles));
}

// Recurses first and appends this level's tables afterwards, so depth 0, the outermost level, ends
// up last in memory. The inner call has finished with temporary before this level fills it, which
// lets both start at the same address.
uint8_t* BuildFourStepTables(FftPlanRecord* plan, int32_t order, const float* sine,
                             int32_t sineOrder, int32_t depth, uint8_t* destination,
                             uint8_t* temporary) {
  const int32_t a = FourStepTable[order];
  const int32_t rows = int32_t{1} << a;
  const int32_t columnOrder = order - a;
  const int64_t columns = int64_t{1} << columnOrder;
  const int64_t n = int64_t{1} << order;

  // Inner tables: those of the row transforms.
  float* inner = reinterpret_cast<float*>(destination);
  float* end;
  if (columnOrder <= 10) {
    plan->twiddles = inner;
    end = BuildRadix4Twiddles(columnOrder, sine, sineOrder, inner);
    plan->workBytes = 0;
  } else if (FourStepTable[columnOrder] != 0) {
    end = reinterpret_cast<float*>(
        BuildFourStepTables(plan, columnOrder, sine, sineOrder, depth + 1, destination, temporary));
  } else {
    plan->twiddles = inner;
    plan->combineTwiddles = BuildRadix4Twiddles(10, sine, sineOrder, inner);
    end = BuildCombineTwiddles(columnOrder, sine, sineOrder, plan->combineTwiddles);
    plan->workBytes = 0;
  }

  plan->columnTwiddles[depth] = end;
  float* cross = BuildRadix4Twiddles(a, sine, sineOrder, end);
  plan->crossTwiddles[depth] = cross;

  // Four columns at a time: each column's w^(j k), j = 0..rows-1, put into
  // the bit-reversed row order in which the transform finds its rows, then
  // interleaved row by row.
  float* buffers = reinterpret_cast<float*>(temporary);
  // Sits right behind the four column buffers, each of which takes 8 * rows bytes.
  int32_t* rowReverse = reinterpret_cast<int32_t*>(temporary + 32 * int64_t{rows});
  BuildBitReversePairs(a, rowReverse);
  const int64_t s = Stride(sineOrder, order);
  float* out = cross;
  // Stepping by 4 relies on a column count divisible by 4; the FourStepTable entries leave at
  // least 256 columns.
  for (int64_t first = 0; first < columns; first += 4) {
    for (int64_t c = 0; c < 4; ++c) {
      float* buffer = buffers + 2 * rows * c;
      for (int64_t j = 0; j < rows; ++j) {
        // The product stays below n, as TwiddleAt requires: for order 13 the largest is 31 * 255 =
        // 7905, under 8192.
        const Twiddle w = TwiddleAt(sine, s, n, j * (first + c));
        buffer[2 * j] = w.re;
        buffer[2 * j + 1] = w.im;
      }
      BitReversePairsInPlaceCF32(buffer, rows, rowReverse);
    }
    // Each row contributes four pairs, 32 bytes, so every row of a group starts at a 32-byte
    // boundary when cross does.
    for (int64_t j = 0; j < rows; ++j) {
      for (int64_t c = 0; c < 4; ++c) {
        *out++ = buffers[2 * rows * c + 2 * j];
        *out++ = buffers[2 * rows * c + 2 * j + 1];
      }
    }
  }
  // Has to follow the inner tables, whose innermost level resets workBytes to 0. Order 23 takes
  // the larger of 1024 (32 inner rows) and 8192 (256 outer rows).
  plan->workBytes = std::max(plan->workBytes, 32 * rows);
  // No rounding is needed: cross is already aligned and 8 * n is a multiple of 32.
  return reinterpret_cast<uint8_t*>(cross) + 8 * n;
}

}  // namespace column0
