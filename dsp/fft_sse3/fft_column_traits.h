// What tells the FFT builds of columns 1, 2 and 3 apart. Everything else of
// their plan builders and kernels is one code over these traits.
//
// - kDirectLimit: the largest order run in one piece (one bit-reversal table
//   and one SimdTwiddleRecord table for the whole length); larger orders are
//   split into four-step row and column transforms.
// - StageRadix(m, d): the radix (4 or 8) of the stage that follows once d
//   bits of an m-bit transform are done (d >= 2: the first stage is always
//   the untwiddled radix 4). The twiddle builder and the kernels both follow
//   it, so a table always matches the stages that read it.
// - kBlockedBitReverseOrder: the first order whose bit reversal goes through
//   64 x 64 tiles (a BlockedBitReverseTable).
// - kPassesLastStageToArrays: the forward split passes kernel writes its
//   last stage straight to the arrays (else into the work buffer, followed
//   by a copy pass).
// - kPairedRadix4Columns: the radix-4 stage on span 16 and a last radix-4
//   stage into aligned arrays handle two block positions per loop turn.
// - kLastSplitTileCopyOrder: the largest order whose split bit reversal
//   into a separate destination runs the out-of-place tile loop; above it
//   the array is copied and reversed in place.
// - kLastInterleavedTileCopyOrder: the same for the interleaved drivers (0:
//   never; the source is copied and reversed in place from the blocked
//   order on).
// - kSixteenPointCode: the interleaved fused kernels run 16 points in
//   registers from the first load to the last store (else through the
//   first pass and one last radix-4 stage, as every larger length).
// - TableColumn: the column whose table builders serve this one (columns 2
//   and 3 share one build); PairsFromColumn0: the blocked table's pair list
//   comes from column 0's BuildBitReversePairs.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

template <typename Column>
struct FftColumnTraits;

// Column 1: radix-8 stages before the radix-4 ones.
template <>
struct FftColumnTraits<column1::Column> {
  static constexpr int32_t kDirectLimit = 16;
  static constexpr int32_t kBlockedBitReverseOrder = 20;
  static constexpr bool kPairsFromColumn0 = true;
  static constexpr bool kPassesLastStageToArrays = false;
  static constexpr bool kPairedRadix4Columns = false;
  static constexpr int32_t kLastSplitTileCopyOrder = 30;
  static constexpr int32_t kLastInterleavedTileCopyOrder = 0;
  static constexpr bool kSixteenPointCode = true;
  using TableColumn = column1::Column;

  static constexpr int32_t StageRadix(int32_t m, int32_t d) {
    const int32_t left = m - d;
    // Second stages of radix 8: the set bits of this mask, by order.
    constexpr uint32_t kRadix8SecondStages = 0x6c80;
    if (left == 3 || (left > 4 && d > 2)) return 8;
    if (d == 2 && ((kRadix8SecondStages >> m) & 1) != 0) return 8;
    return 4;
  }
};

// Columns 2 and 3: radix-4 stages first, then radix 8 only; one order more
// in one piece.
struct Ssse3FftTraits {
  static constexpr int32_t kDirectLimit = 17;
  static constexpr int32_t kBlockedBitReverseOrder = 19;
  static constexpr bool kPairsFromColumn0 = false;
  static constexpr bool kPassesLastStageToArrays = true;
  static constexpr bool kPairedRadix4Columns = true;
  static constexpr int32_t kLastSplitTileCopyOrder = 19;
  static constexpr int32_t kLastInterleavedTileCopyOrder = 20;
  static constexpr bool kSixteenPointCode = false;
  using TableColumn = column2::Column;

  static constexpr int32_t StageRadix(int32_t m, int32_t d) { return (m - d) % 3 == 0 ? 8 : 4; }
};

template <>
struct FftColumnTraits<column2::Column> : Ssse3FftTraits {};
template <>
struct FftColumnTraits<column3::Column> : Ssse3FftTraits {};

// The four-step tables of columns 1 to 3 (log2 of the row count, and log2 of
// the strip in complex points, by order). Each user keeps its own copy, as
// every column does; all copies hold the same values, which sizing, table
// building and the drivers must agree on.
enum class FourStepUser { ForwardInterleaved, InverseInterleaved, SplitDriver, Sizing, TableBuilding };

template <typename Column, FourStepUser User>
struct FourStepTables {
  static constexpr int32_t FourStepTable[31] = {
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0..16
      3, 4, 4, 4, 5,                                      // 17..21
      8, 8, 8, 8, 8, 8, 8, 8, 8,                          // 22..30
  };
  static constexpr int32_t FourStepStripTable[31] = {
      0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0..16
      9,  10, 10, 10, 13,                                 // 17..21
      15, 15, 15, 15, 15, 15, 15, 15, 15,                 // 22..30
  };
};
