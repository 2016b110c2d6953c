// The definitions of InterleavedLargeFft, included only by the column files.
#pragma once

#include "dsp/core/vector_ops.h"
#include "dsp/fft_sse3/bit_reverse_kernels.h"
#include "dsp/fft_sse3/fft_column_traits.h"
#include "dsp/fft_sse3/four_step_passes.h"
#include "dsp/fft_sse3/interleaved_fft.h"
#include "dsp/fft_sse3/interleaved_large_fft.h"
#include "dsp/fft_sse3/piecewise_copy.h"
#include "dsp/fft_sse3/soa_pass_kernels.h"

namespace {

// Copies of whole arrays by bit reversal go up to this order; larger ones
// are copied first and permuted in place.
constexpr int32_t kLargestCopyReversalOrder = 17;

// N = 2^order interleaved values from the source into the destination in
// bit-reversed order.
template <typename Column>
void BitReverseValuesInto(const float* source, float* destination, int32_t order,
                          const int32_t* table, float* work) {
  using Kernels = BitReverseKernels<Column>;
  using Traits = FftColumnTraits<Column>;
  const int64_t n = int64_t{1} << order;
  const bool copy = source != destination;
  if (order < Traits::kBlockedBitReverseOrder) {
    if (copy && order <= kLargestCopyReversalOrder) {
      Kernels::BitReverseBlocksCopyCF32(source, destination, n, table);
      return;
    }
    if (copy) CopyBytesInPieces<Column>(source, destination, 8 * n);
    Kernels::BitReverseBlocksInPlaceCF32(destination, n, table);
  } else if (copy && order <= Traits::kLastInterleavedTileCopyOrder) {
    Kernels::BlockedBitReverseCopy(source, destination, static_cast<int32_t>(n), table, work);
  } else {
    if (copy) CopyBytesInPieces<Column>(source, destination, 8 * n);
    Kernels::BlockedBitReverse(destination, static_cast<int32_t>(n), table, work);
  }
}

// One level of order M in place: the rows, then the column passes strip by
// strip, the strip's first column c at point c (float 2c); interleaved
// values back at depth 0 only.
template <typename Column, bool Forward>
void InterleavedLevel(const FftPlanRecord* plan, float* data, int32_t order, int32_t depth,
                      float* work) {
  using Steps = FourStepTables<Column, Forward ? FourStepUser::ForwardInterleaved
                                               : FourStepUser::InverseInterleaved>;
  using Rows = InterleavedFft<Column>;
  using Strips = SoaPassKernels<Column>;
  const int32_t x = Steps::FourStepTable[order];
  const int32_t b = order - x;
  const int64_t rows = int64_t{1} << x;
  const int64_t n2 = int64_t{1} << b;
  const int64_t width = int64_t{1} << (Steps::FourStepStripTable[order] - x);
  const int32_t scale = Forward ? plan->scaleForward : plan->scaleInverse;

  for (int64_t i = 0; i < rows; ++i) {
    float* row = data + 2 * i * n2;
    if (b > FftColumnTraits<Column>::kDirectLimit) {
      (Forward ? InterleavedLargeFft<Column>::FourStepFftForward
               : InterleavedLargeFft<Column>::FourStepFftInverse)(plan, row, b, depth + 1, work);
      continue;
    }
    (Forward ? Rows::FftPassesForward : Rows::FftPassesInverse)(row, uint64_t(n2), plan->twiddles,
                                                                work, 0);
    if (scale != 0) {
      VectorOps<Column>::ScaleFloatsInPlace(plan->scaleFactor, row, static_cast<int32_t>(2 * n2));
    }
  }

  // The pass twiddles run on from strip to strip, as they are laid out.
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
  BitReverseValuesInto<Column>(source, destination, order, plan->bitReverseTable, work);
  InterleavedLevel<Column, true>(plan, destination, order, 0, work);
}

template <typename Column>
void InterleavedLargeFft<Column>::LargeFftInverse(const FftPlanRecord* plan, const float* source,
                                                  float* destination, int32_t order, float* work) {
  BitReverseValuesInto<Column>(source, destination, order, plan->bitReverseTable, work);
  InterleavedLevel<Column, false>(plan, destination, order, 0, work);
}

template <typename Column>
void InterleavedLargeFft<Column>::FourStepFftForward(const FftPlanRecord* plan, float* data,
                                                     int32_t order, int32_t depth, float* work) {
  InterleavedLevel<Column, true>(plan, data, order, depth, work);
}

template <typename Column>
void InterleavedLargeFft<Column>::FourStepFftInverse(const FftPlanRecord* plan, float* data,
                                                     int32_t order, int32_t depth, float* work) {
  InterleavedLevel<Column, false>(plan, data, order, depth, work);
}
