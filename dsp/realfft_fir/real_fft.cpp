// Column 0's real FFT: plans whose complex part runs on the BitReversePairTable
// and Radix4Twiddles up to 1024 points and on the large-order tables above,
// one-bin split and merge, and the destroy and work-size calls that other
// columns share.
#include "dsp/realfft_fir/real_fft.h"

#include "dsp/core/fft_interleaved_kernels.h"
#include "dsp/core/fft_tables.h"
#include "dsp/core/vector_ops.h"
#include "dsp/realfft_fir/real_fft_column_body.h"
#include "dsp/realfft_fir/real_spectrum_kernels.h"

// Gives the shared real-FFT templates their column 0 building blocks and instantiates them. The
// complex part has 2^h points, and kDirectLimit splits the work: up to h = 10 a transform reorders
// its data, runs the radix-4 passes and then scales, while larger orders go whole to the
// large-order routines. BuildDirectTables prepares the two tables that the direct path reads, so
// it must run before any direct transform.
template <>
struct RealFftColumnTraits<column0::Column> {
  static constexpr int32_t kColumn = CpuVariantGeneric;
  static constexpr int32_t kDirectLimit = 10;
  static constexpr const RealFftKernelTable* NyquistSecondKernels = &column0::NyquistSecondKernels;
  static constexpr auto ZeroBytesChecked = column0::Vector::ZeroBytesChecked;
  static constexpr auto BuildSineTable = column0::BuildSineTable;
  static constexpr auto BuildLargeFftTables = column0::BuildLargeFftTables;
  static constexpr auto BuildRealSplitTwiddles = column0::BuildRealSplitTwiddles;
  static constexpr auto BuildQuarterTwiddles = column0::BuildQuarterTwiddles;
  static constexpr auto RealSplitForward = column0::RealSpectrumKernels::RealSplitForward;
  static constexpr auto RealMergeInverse = column0::RealSpectrumKernels::RealMergeInverse;

  // The direct path works within dst, so it asks for no extra memory at any size.
  static int64_t DirectWorkBytes(int64_t) { return 0; }

  static void LargeTableSize(int32_t h, int64_t* plan, int64_t* scratch, int64_t* work) {
    column0::LargeFftTableSize(h, plan, scratch, work);
  }

  static uint8_t* BuildDirectTables(FftPlanRecord* plan, int32_t h, const float* sine,
                                    int32_t sineOrder) {
    // The pair builder's result is where the twiddles start, so this call must come before the
    // twiddle builder, and plan->bitReverseTable must already be set.
    plan->twiddles =
        reinterpret_cast<float*>(column0::BuildBitReversePairs(h, plan->bitReverseTable));
    plan->workBytes = 0;
    return reinterpret_cast<uint8_t*>(
        column0::BuildRadix4Twiddles(h, sine, sineOrder, plan->twiddles));
  }

  static void ForwardComplex(const FftPlanRecord* plan, const float* src, float* dst, int32_t h,
                             float* work) {
    // Returns before the scaling below, which serves the direct orders only.
    if (h > kDirectLimit) {
      column0::LargeFftForward(plan, src, dst, h, work);
      return;
    }
    const int32_t m = int32_t{1} << h;
    // Equal pointers need swaps within the array; otherwise the reordering doubles as the copy,
    // and the later steps touch dst alone, leaving src unchanged.
    if (src == dst) {
      column0::BitReversePairsInPlaceCF32(dst, m, plan->bitReverseTable);
    } else {
      column0::BitReversePairsCopyCF32(src, dst, m, plan->bitReverseTable);
    }
    column0::Radix4PassesForward(dst, m, plan->twiddles);
    if (plan->scaleForward != 0) {
      // Each complex point is two floats: h = 3 gives m = 8 and 16 floats to scale.
      column0::Vector::ScaleFloatsInPlace(plan->scaleFactor, dst, 2 * m);
    }
  }

  static void InverseComplex(const FftPlanRecord* plan, float* data, int32_t h, float* work) {
    if (h > kDirectLimit) {
      // data is passed as both source and destination, since the inverse always runs in place.
      column0::LargeFftInverse(plan, data, data, h, work);
      return;
    }
    const int32_t m = int32_t{1} << h;
    column0::BitReversePairsInPlaceCF32(data, m, plan->bitReverseTable);
    column0::Radix4PassesInverse(data, m, plan->twiddles);
    if (plan->scaleInverse != 0) {
      column0::Vector::ScaleFloatsInPlace(plan->scaleFactor, data, 2 * m);
    }
  }
};

// Must follow the specialization above, because instantiating the members needs the complete
// traits.
template struct ColumnRealFft<column0::Column>;

namespace column0 {

int32_t RealFftDestroy(FftPlanRecord* plan) {
  if (plan == nullptr) return ErrNullPointer;
  if (plan->id != FftPlanIdReal) return ErrTagMismatch;
  const int32_t owned = plan->owned;
  // Marked before the free, so a plan in caller memory, which outlives this call, fails the id
  // check if it is destroyed again.
  plan->id = FftPlanIdDestroyed;
  if (owned == 1) column0::AlignedFree(plan);
  return StatusOk;
}

int32_t RealFftWorkSize(const FftPlanRecord* plan, int32_t* bytes) {
  return RealPlanWorkSize(plan, bytes);
}

}  // namespace column0
