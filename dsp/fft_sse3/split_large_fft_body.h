// The definitions of SplitLargeFftDriver, included only by the column files.
#pragma once

#include "dsp/core/vector_ops.h"
#include "dsp/fft_sse3/bit_reverse_kernels.h"
#include "dsp/fft_sse3/fft_column_traits.h"
#include "dsp/fft_sse3/four_step_passes.h"
#include "dsp/fft_sse3/large_fft_tables.h"
#include "dsp/fft_sse3/soa_pass_kernels.h"
#include "dsp/fft_sse3/split_fft_fused.h"
#include "dsp/fft_sse3/split_large_fft.h"

namespace {

// Copies of whole arrays by bit reversal go up to this order; larger ones
// are copied first and permuted in place.
constexpr int32_t kLargestCopyReversalOrder = 17;

// One array of N = 2^order points from the source into its destination in
// bit-reversed order.
template <typename Column>
void BitReverseInto(const float* source, float* destination, int32_t order, const int32_t* table,
                    float* work) {
  using Kernels = BitReverseKernels<Column>;
  const int32_t n = int32_t{1} << order;
  using Traits = FftColumnTraits<Column>;
  if (order >= Traits::kBlockedBitReverseOrder) {
    if (source == destination) {
      Kernels::SplitBlockedBitReverse(destination, n, table, work);
    } else if (order <= Traits::kLastSplitTileCopyOrder) {
      Kernels::SplitBlockedBitReverseCopy(source, destination, n, table, work);
    } else {
      SoaPassKernels<Column>::CopyBytesChecked(source, destination, 4 * n);
      Kernels::SplitBlockedBitReverse(destination, n, table, work);
    }
  } else if (source == destination) {
    Kernels::BitReverseBlocksInPlaceF32(destination, n, table);
  } else if (order <= kLargestCopyReversalOrder) {
    Kernels::BitReverseBlocksCopyF32(source, destination, n, table);
  } else {
    SoaPassKernels<Column>::CopyBytesChecked(source, destination, 4 * n);
    Kernels::BitReverseBlocksInPlaceF32(destination, n, table);
  }
}

// The rows, then the column passes of one level of order M, in place.
template <typename Column>
void FourStepLevel(const FftPlanRecord* plan, float* re, float* im, int32_t order, int32_t depth,
                   float* work) {
  using Steps = FourStepTables<Column, FourStepUser::SplitDriver>;
  using Passes = SoaPassKernels<Column>;
  const int32_t x = Steps::FourStepTable[order];
  const int32_t b = order - x;
  const int64_t rows = int64_t{1} << x;
  const int64_t n2 = int64_t{1} << b;
  const int64_t width = int64_t{1} << (Steps::FourStepStripTable[order] - x);

  for (int64_t i = 0; i < rows; ++i) {
    float* rowRe = re + i * n2;
    float* rowIm = im + i * n2;
    if (b > FftColumnTraits<Column>::kDirectLimit) {
      SplitLargeFftDriver<Column>::SplitFourStepFft(plan, rowRe, rowIm, b, depth + 1, work);
      continue;
    }
    SplitFftPasses<Column>::SplitFftPassesForward(rowRe, rowIm, uint64_t(n2), plan->twiddles, work);
    if (plan->scaleForward != 0) {
      VectorOps<Column>::ScaleFloatsInPlace(plan->scaleFactor, rowRe, int32_t(n2));
      VectorOps<Column>::ScaleFloatsInPlace(plan->scaleFactor, rowIm, int32_t(n2));
    }
  }

  // The pass twiddles run on from strip to strip, as they are laid out.
  const float* twiddles = plan->crossTwiddles[depth];
  for (int64_t c = 0; c < n2; c += width) {
    Passes::GatherSplitRows(re + c, im + c, work, n2, rows, width);
    twiddles = StripPasses<Column, true>(work, x, width, rows, twiddles);
    Passes::ScatterSplitRows(re + c, im + c, work, n2, rows, width);
  }
}

}  // namespace

template <typename Column>
void SplitLargeFftDriver<Column>::SplitLargeFft(const FftPlanRecord* plan, const float* srcRe,
                                                const float* srcIm, float* dstRe, float* dstIm,
                                                int32_t order, float* work) {
  BitReverseInto<Column>(srcRe, dstRe, order, plan->bitReverseTable, work);
  BitReverseInto<Column>(srcIm, dstIm, order, plan->bitReverseTable, work);
  FourStepLevel<Column>(plan, dstRe, dstIm, order, 0, work);
}

template <typename Column>
void SplitLargeFftDriver<Column>::SplitFourStepFft(const FftPlanRecord* plan, float* re, float* im,
                                                   int32_t order, int32_t depth, float* work) {
  FourStepLevel<Column>(plan, re, im, order, depth, work);
}
