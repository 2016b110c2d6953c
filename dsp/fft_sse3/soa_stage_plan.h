// The column's stage plan run over a work buffer of n SoaBlock elements
// that the untwiddled first radix-4 stage has filled (sub-transforms of
// span 4): every middle stage in place, then the last stage, the one that
// combines the last R sub-transforms, into wherever its Out type stores.
// Included only by column files.
#pragma once

#include <bit>
#include <cstdint>

#include "dsp/fft_sse3/fft_column_traits.h"
#include "dsp/fft_sse3/soa_stages.h"

namespace {

// The last stage: its radix, span and twiddle records.
struct LastStage {
  int32_t radix;
  int64_t span;
  const float* records;
};

// Columns whose radix-4 stages take two block positions per turn do so on
// span 16 in the middle.
template <typename Column, bool Forward>
LastStage RunMiddleStages(float* work, int64_t n, const float* twiddles) {
  constexpr bool kPaired = FftColumnTraits<Column>::kPairedRadix4Columns;
  const int32_t m = std::countr_zero(static_cast<uint64_t>(n));
  const float* records = twiddles;
  for (int32_t d = 2;;) {
    const int32_t radix = FftColumnTraits<Column>::StageRadix(m, d);
    const int64_t s = int64_t{1} << d;
    d += radix == 8 ? 3 : 2;
    if (d == m) return {radix, s, records};
    if (radix == 8) {
      records = SoaStage<Column, Forward, 8>(work, n, s, records, ToWork{work});
    } else if (s == 4) {
      records = SoaStage4OnSpan4<Column, Forward>(work, n, records);
    } else if (kPaired && s == 16) {
      records = SoaStage<Column, Forward, 4, ToWork, 2>(work, n, s, records, ToWork{work});
    } else {
      records = SoaStage<Column, Forward, 4>(work, n, s, records, ToWork{work});
    }
  }
}

// A last radix-4 stage above span 4 into aligned stores takes two block
// positions per turn in those columns.
template <typename Column, bool Forward, typename Out>
void RunLastStage(const float* work, int64_t n, const LastStage& last, const Out& out) {
  if (last.radix == 8) {
    SoaStage<Column, Forward, 8>(work, n, last.span, last.records, out);
  } else if (FftColumnTraits<Column>::kPairedRadix4Columns && Out::kAligned && last.span > 4) {
    SoaStage<Column, Forward, 4, Out, 2>(work, n, last.span, last.records, out);
  } else {
    SoaStage<Column, Forward, 4>(work, n, last.span, last.records, out);
  }
}

}  // namespace
