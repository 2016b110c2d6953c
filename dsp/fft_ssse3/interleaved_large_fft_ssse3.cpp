// The interleaved large-order drivers of columns 2 and 3, one copy per
// column.
#include "dsp/fft_ssse3/interleaved_large_fft.h"

#include <algorithm>

#include "dsp/core/vector_ops.h"
#include "dsp/fft_sse3/fft_column_traits.h"
#include "dsp/fft_sse3/four_step_passes.h"
#include "dsp/fft_sse3/soa_pass_kernels.h"
#include "dsp/fft_ssse3/interleaved_bit_reverse.h"
#include "dsp/fft_ssse3/interleaved_fft.h"
#include "dsp/fft_ssse3/interleaved_strips.h"

namespace {

// The last order whose separate destination is filled by the out-of-place
// tile loop; above it the source is copied and reversed in place.
constexpr int32_t kLastTileCopyOrder = 20;
// CopyBytesChecked takes an int32 count: larger copies go in pieces.
constexpr int64_t kCopyPiece = int64_t{1} << 30;

template <typename Column>
void CopyValues(const float* source, float* destination, int64_t n) {
  const uint8_t* from = reinterpret_cast<const uint8_t*>(source);
  uint8_t* to = reinterpret_cast<uint8_t*>(destination);
  for (int64_t done = 0; done < 8 * n; done += kCopyPiece) {
    const int64_t bytes = std::min(kCopyPiece, 8 * n - done);
    SoaPassKernels<Column>::CopyBytesChecked(from + done, to + done, int32_t(bytes));
  }
}

template <typename Column>
void BitReverseInto(const float* source, float* destination, int32_t order, const int32_t* table,
                    float* work) {
  using Kernels = InterleavedBitReverse<Column>;
  const int64_t n = int64_t{1} << order;
  if (order < FftColumnTraits<Column>::kBlockedBitReverseOrder) {
    if (source != destination) CopyValues<Column>(source, destination, n);
    Kernels::BitReverseBlocksInPlaceCF32(destination, n, table);
  } else if (source != destination && order <= kLastTileCopyOrder) {
    Kernels::BlockedBitReverseCopy(source, destination, int32_t(n), table, work);
  } else {
    if (source != destination) CopyValues<Column>(source, destination, n);
    Kernels::BlockedBitReverse(destination, int32_t(n), table, work);
  }
}

// One level of order M in place: the rows, then the column passes strip by
// strip; interleaved values back at depth 0 only.
template <typename Column, bool Forward>
void Level(const FftPlanRecord* plan, float* data, int32_t order, int32_t depth, float* work) {
  using Steps = FourStepTables<Column, Forward ? FourStepUser::ForwardInterleaved
                                               : FourStepUser::InverseInterleaved>;
  using Strips = InterleavedStrips<Column>;
  const int32_t x = Steps::FourStepTable[order];
  const int32_t b = order - x;
  const int64_t rows = int64_t{1} << x;
  const int64_t n2 = int64_t{1} << b;
  const int64_t width = int64_t{1} << (Steps::FourStepStripTable[order] - x);
  const int32_t scale = Forward ? plan->scaleForward : plan->scaleInverse;

  for (int64_t i = 0; i < rows; ++i) {
    float* row = data + 2 * i * n2;
    if (b > FftColumnTraits<Column>::kDirectLimit) {
      Level<Column, Forward>(plan, row, b, depth + 1, work);
      continue;
    }
    (Forward ? InterleavedFft<Column>::FftPassesForward : InterleavedFft<Column>::FftPassesInverse)(
        row, uint64_t(n2), plan->twiddles, work, 0);
    if (scale != 0) VectorOps<Column>::ScaleFloatsInPlace(plan->scaleFactor, row, int32_t(2 * n2));
  }

  const float* twiddles = plan->crossTwiddles[depth];
  for (int64_t c = 0; c < n2; c += width) {
    Strips::GatherRows(data + 2 * c, work, n2, rows, width);
    twiddles = StripPasses<Column, Forward>(work, x, width, rows, twiddles);
    Strips::ScatterRows(data + 2 * c, work, n2, rows, width, depth == 0 ? 1 : 0);
  }
}

}  // namespace

template <typename Column>
void InterleavedLargeFft<Column>::LargeFftForward(const FftPlanRecord* plan, const float* source,
                                                  float* destination, int32_t order, float* work) {
  BitReverseInto<Column>(source, destination, order, plan->bitReverseTable, work);
  Level<Column, true>(plan, destination, order, 0, work);
}

template <typename Column>
void InterleavedLargeFft<Column>::LargeFftInverse(const FftPlanRecord* plan, const float* source,
                                                  float* destination, int32_t order, float* work) {
  BitReverseInto<Column>(source, destination, order, plan->bitReverseTable, work);
  Level<Column, false>(plan, destination, order, 0, work);
}

template <typename Column>
void InterleavedLargeFft<Column>::FourStepFftForward(const FftPlanRecord* plan, float* data,
                                                     int32_t order, int32_t depth, float* work) {
  Level<Column, true>(plan, data, order, depth, work);
}

template <typename Column>
void InterleavedLargeFft<Column>::FourStepFftInverse(const FftPlanRecord* plan, float* data,
                                                     int32_t order, int32_t depth, float* work) {
  Level<Column, false>(plan, data, order, depth, work);
}

template struct InterleavedLargeFft<column2::Column>;
template struct InterleavedLargeFft<column3::Column>;
