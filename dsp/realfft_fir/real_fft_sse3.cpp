// Column 1's real FFT: complex parts up to 2^15 points on the fused
// transform, 2^16 points on block bit reversal and passes, larger ones on the
// column's large-order driver; four-bin split and merge.
#include "dsp/core/pending_operations.h"
#include "dsp/core/vector_ops.h"
#include "dsp/realfft_fir/real_fft.h"
#include "dsp/realfft_fir/real_fft_plan_body.h"
#include "dsp/realfft_fir/real_fft_simd_column.h"
#include "dsp/realfft_fir/real_fft_transform_body.h"
#include "dsp/realfft_fir/real_spectrum_kernels.h"

namespace {

// What column 1 hands its work to. The FFT kernel services are stand-ins
// until the column's kernels land; each is wired in on its own line.
struct Column1Services {
  static constexpr int32_t kColumn = CpuVariantSse3;
  static constexpr int32_t kFusedLimit = 15;
  static constexpr const RealFftKernelTable* NyquistSecondKernels = &column0::NyquistSecondKernels;
  static constexpr auto ZeroBytesChecked = column1::ZeroBytesChecked;
  static constexpr auto ScaleFloatsInPlace = column1::ScaleFloatsInPlace;
  static constexpr auto RealSplitForward = column1::RealSplitForward;
  static constexpr auto RealMergeInverse = column1::RealMergeInverse;
  static constexpr auto SimdFftKernelServices = pending::SimdFftKernelServices;
  static constexpr auto LargeFftTableSize = pending::LargeFftTableSize;
  static constexpr auto BuildSineTable = pending::BuildSineTable;
  static constexpr auto BuildBitReverseIndex = pending::BuildBitReverseIndex;
  static constexpr auto BuildSimdTwiddles = pending::BuildSimdTwiddles;
  static constexpr auto BuildLargeFftTables = pending::BuildLargeFftTables;
  static constexpr auto BuildRealSplitTwiddles = pending::BuildRealSplitTwiddles;
  static constexpr auto BuildQuarterTwiddles = pending::BuildQuarterTwiddles;
  static constexpr auto BitReverseBlocksInPlaceCF32 = pending::BitReverseBlocksInPlaceCF32;
  static constexpr auto BitReverseBlocksCopyCF32 = pending::BitReverseBlocksCopyCF32;
  static constexpr auto FftFusedForward = pending::FftFusedForward;
  static constexpr auto FftFusedInverse = pending::FftFusedInverse;
  static constexpr auto FftPassesForward = pending::FftPassesForward;
  static constexpr auto FftPassesInverse = pending::FftPassesInverse;
  static constexpr auto LargeFftForward = pending::LargeFftForward;
  static constexpr auto LargeFftInverse = pending::LargeFftInverse;
};

using Column1RealFft = SimdRealFftColumn<Column1Services>;

}  // namespace

namespace column1 {

int32_t RealFftCreate(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint) {
  return CreateRealPlan<Column1RealFft>(out, order, scaleOption, hint);
}

int32_t RealFftPlanSizes(int32_t order, int32_t scaleOption, int32_t hint, int32_t* planBytes,
                         int32_t* scratchBytes, int32_t* workBytes) {
  return RealPlanSizes<Column1RealFft>(order, scaleOption, hint, planBytes, scratchBytes,
                                       workBytes);
}

int32_t RealFftBuildPlan(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint,
                         uint8_t* memory, uint8_t* scratch) {
  return BuildRealPlan<Column1RealFft>(out, order, scaleOption, hint, memory, scratch);
}

int32_t RealFftForward(const float* src, float* dst, const FftPlanRecord* plan, uint8_t* work) {
  return RealForward<Column1RealFft, HalfSpectrum::NyquistLast>(src, dst, plan, work);
}

int32_t RealFftInverse(const float* src, float* dst, const FftPlanRecord* plan, uint8_t* work) {
  return RealInverse<Column1RealFft, HalfSpectrum::NyquistLast>(src, dst, plan, work);
}

int32_t RealFftForwardNyquistSecond(const float* src, float* dst, const FftPlanRecord* plan,
                                    uint8_t* work) {
  return RealForward<Column1RealFft, HalfSpectrum::NyquistSecond>(src, dst, plan, work);
}

int32_t RealFftInverseNyquistSecond(const float* src, float* dst, const FftPlanRecord* plan,
                                    uint8_t* work) {
  return RealInverse<Column1RealFft, HalfSpectrum::NyquistSecond>(src, dst, plan, work);
}

}  // namespace column1
