// Column 1's real FFT: complex parts up to 2^15 points on the fused
// transform, 2^16 points on block bit reversal and passes, larger ones on the
// column's large-order driver; four-bin split and merge.
#include "dsp/core/vector_ops.h"
#include "dsp/realfft_fir/real_fft_column_body.h"
#include "dsp/realfft_fir/real_fft_simd_column.h"
#include "dsp/realfft_fir/real_spectrum_kernels.h"

namespace {

// What column 1 hands its work to besides its FFT kernels.
struct Column1Services {
  using Column = column1::Column;
  static constexpr int32_t kColumn = CpuVariantSse3;
  static constexpr int32_t kFusedLimit = 15;
  static constexpr const RealFftKernelTable* NyquistSecondKernels = &column0::NyquistSecondKernels;
  static constexpr auto ZeroBytesChecked = column1::Vector::ZeroBytesChecked;
  static constexpr auto ScaleFloatsInPlace = column1::Vector::ScaleFloatsInPlace;
  static constexpr auto RealSplitForward = column1::RealSpectrumKernels::RealSplitForward;
  static constexpr auto RealMergeInverse = column1::RealSpectrumKernels::RealMergeInverse;
};

}  // namespace

template <>
struct RealFftColumnTraits<column1::Column> : SimdRealFftColumn<Column1Services> {};

template struct ColumnRealFft<column1::Column>;
