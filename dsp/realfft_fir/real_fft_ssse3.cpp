// The real FFT of columns 2 and 3, the same code in one copy per column:
// complex parts up to 2^16 points on the fused transform, 2^17 points on
// block bit reversal and passes, larger ones on the column's large-order
// driver; four-bin split and merge.
#include "dsp/core/pending_operations.h"
#include "dsp/core/vector_ops.h"
#include "dsp/realfft_fir/real_fft.h"
#include "dsp/realfft_fir/real_fft_plan_body.h"
#include "dsp/realfft_fir/real_fft_simd_column.h"
#include "dsp/realfft_fir/real_fft_transform_body.h"
#include "dsp/realfft_fir/real_spectrum_kernels.h"

namespace {

// What column 2 or 3 hands its work to: the column's own build where each has
// one, else the build both share. The FFT kernel services are stand-ins until
// the columns' kernels land; each is wired in on its own line.
template <int32_t Column>
struct SsseColumnServices {
  static constexpr bool kSecond = Column == CpuVariantSsse3;
  static constexpr int32_t kColumn = Column;
  static constexpr int32_t kFusedLimit = 16;
  static constexpr const RealFftKernelTable* NyquistSecondKernels = &column2::NyquistSecondKernels;
  static constexpr auto ZeroBytesChecked = kSecond ? column2::ZeroBytesChecked : column3::ZeroBytesChecked;
  static constexpr auto ScaleFloatsInPlace =
      kSecond ? column2::ScaleFloatsInPlace : column3::ScaleFloatsInPlace;
  static constexpr auto RealSplitForward = kSecond ? column2::RealSplitForward : column3::RealSplitForward;
  static constexpr auto RealMergeInverse = kSecond ? column2::RealMergeInverse : column3::RealMergeInverse;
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

using Column2RealFft = SimdRealFftColumn<SsseColumnServices<CpuVariantSsse3>>;
using Column3RealFft = SimdRealFftColumn<SsseColumnServices<CpuVariantSse4>>;

}  // namespace

namespace column2 {

int32_t RealFftCreate(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint) {
  return CreateRealPlan<Column2RealFft>(out, order, scaleOption, hint);
}

int32_t RealFftWorkSize(const FftPlanRecord* plan, int32_t* bytes) {
  return RealPlanWorkSize(plan, bytes);
}

int32_t RealFftPlanSizes(int32_t order, int32_t scaleOption, int32_t hint, int32_t* planBytes,
                         int32_t* scratchBytes, int32_t* workBytes) {
  return RealPlanSizes<Column2RealFft>(order, scaleOption, hint, planBytes, scratchBytes,
                                       workBytes);
}

int32_t RealFftBuildPlan(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint,
                         uint8_t* memory, uint8_t* scratch) {
  return BuildRealPlan<Column2RealFft>(out, order, scaleOption, hint, memory, scratch);
}

int32_t RealFftForward(const float* src, float* dst, const FftPlanRecord* plan, uint8_t* work) {
  return RealForward<Column2RealFft, HalfSpectrum::NyquistLast>(src, dst, plan, work);
}

int32_t RealFftInverse(const float* src, float* dst, const FftPlanRecord* plan, uint8_t* work) {
  return RealInverse<Column2RealFft, HalfSpectrum::NyquistLast>(src, dst, plan, work);
}

int32_t RealFftForwardNyquistSecond(const float* src, float* dst, const FftPlanRecord* plan,
                                    uint8_t* work) {
  return RealForward<Column2RealFft, HalfSpectrum::NyquistSecond>(src, dst, plan, work);
}

int32_t RealFftInverseNyquistSecond(const float* src, float* dst, const FftPlanRecord* plan,
                                    uint8_t* work) {
  return RealInverse<Column2RealFft, HalfSpectrum::NyquistSecond>(src, dst, plan, work);
}

}  // namespace column2

namespace column3 {

int32_t RealFftCreate(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint) {
  return CreateRealPlan<Column3RealFft>(out, order, scaleOption, hint);
}

int32_t RealFftPlanSizes(int32_t order, int32_t scaleOption, int32_t hint, int32_t* planBytes,
                         int32_t* scratchBytes, int32_t* workBytes) {
  return RealPlanSizes<Column3RealFft>(order, scaleOption, hint, planBytes, scratchBytes,
                                       workBytes);
}

int32_t RealFftBuildPlan(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint,
                         uint8_t* memory, uint8_t* scratch) {
  return BuildRealPlan<Column3RealFft>(out, order, scaleOption, hint, memory, scratch);
}

int32_t RealFftForward(const float* src, float* dst, const FftPlanRecord* plan, uint8_t* work) {
  return RealForward<Column3RealFft, HalfSpectrum::NyquistLast>(src, dst, plan, work);
}

int32_t RealFftInverse(const float* src, float* dst, const FftPlanRecord* plan, uint8_t* work) {
  return RealInverse<Column3RealFft, HalfSpectrum::NyquistLast>(src, dst, plan, work);
}

int32_t RealFftForwardNyquistSecond(const float* src, float* dst, const FftPlanRecord* plan,
                                    uint8_t* work) {
  return RealForward<Column3RealFft, HalfSpectrum::NyquistSecond>(src, dst, plan, work);
}

int32_t RealFftInverseNyquistSecond(const float* src, float* dst, const FftPlanRecord* plan,
                                    uint8_t* work) {
  return RealInverse<Column3RealFft, HalfSpectrum::NyquistSecond>(src, dst, plan, work);
}

}  // namespace column3
