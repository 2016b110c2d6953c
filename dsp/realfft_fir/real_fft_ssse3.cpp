// The real FFT of columns 2 and 3, the same code in one copy per column:
// complex parts up to 2^16 points on the fused transform, 2^17 points on
// block bit reversal and passes, larger ones on the column's large-order
// driver; four-bin split and merge.
#include "dsp/core/vector_ops.h"
#include "dsp/realfft_fir/real_fft_column_body.h"
#include "dsp/realfft_fir/real_fft_simd_column.h"
#include "dsp/realfft_fir/real_spectrum_kernels.h"

namespace {

// What column 2 or 3 hands its work to besides its FFT kernels: the
// column's own build where each has one, else the build both share.
template <typename ColumnTag>
struct Ssse3Services {
  using Column = ColumnTag;
  static constexpr int32_t kColumn = Column::kIndex;
  static constexpr int32_t kFusedLimit = 16;
  static constexpr const RealFftKernelTable* NyquistSecondKernels = &column2::NyquistSecondKernels;
  static constexpr auto ZeroBytesChecked = VectorOps<Column>::ZeroBytesChecked;
  static constexpr auto ScaleFloatsInPlace = VectorOps<Column>::ScaleFloatsInPlace;
  static constexpr auto RealSplitForward = RealSpectrumKernelSet<Column>::RealSplitForward;
  static constexpr auto RealMergeInverse = RealSpectrumKernelSet<Column>::RealMergeInverse;
};

}  // namespace

template <>
struct RealFftColumnTraits<column2::Column> : SimdRealFftColumn<Ssse3Services<column2::Column>> {};
template <>
struct RealFftColumnTraits<column3::Column> : SimdRealFftColumn<Ssse3Services<column3::Column>> {};

template struct ColumnRealFft<column2::Column>;
template struct ColumnRealFft<column3::Column>;

namespace column2 {

int32_t RealFftWorkSize(const FftPlanRecord* plan, int32_t* bytes) {
  return RealPlanWorkSize(plan, bytes);
}

}  // namespace column2
