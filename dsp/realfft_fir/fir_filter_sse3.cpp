// Column 1's FIR filter.
#include "dsp/core/vector_ops.h"
#include "dsp/realfft_fir/fir_filter.h"
#include "dsp/realfft_fir/fir_kernels.h"
#include "dsp/realfft_fir/fir_process_body.h"
#include "dsp/realfft_fir/fir_simd_column.h"
#include "dsp/realfft_fir/fir_state_body.h"
#include "dsp/realfft_fir/real_fft.h"
#include "dsp/realfft_fir/real_spectrum_kernels.h"

namespace {

struct Column1FirServices {
  static constexpr auto RealFftCreate = column1::RealFftCreate;
  static constexpr auto RealFftWorkSize = column0::RealFftWorkSize;
  static constexpr auto RealFftForwardNyquistSecond = column1::RealFftForwardNyquistSecond;
  static constexpr auto RealFftInverseNyquistSecond = column1::RealFftInverseNyquistSecond;
  static constexpr auto MulHalfSpectrum = column1::MulHalfSpectrum;
  static constexpr auto CopyFloats = column1::CopyFloats;
  static constexpr auto ZeroFloats = column1::ZeroFloats;
  static constexpr auto MoveFloats = column1::MoveFloats;
  static constexpr auto FirKernelDirect = column1::FirKernelDirect;
  static constexpr auto FirKernelInterpolate = column1::FirKernelInterpolate;
  static constexpr auto FirKernelDecimate = column1::FirKernelDecimate;
  static constexpr auto FirKernelResample = column1::FirKernelResample;
};

using Column1Fir = SimdFirColumn<Column1FirServices>;

}  // namespace

namespace column1 {

int32_t FirCreate(FirState** out, const float* taps, int32_t n, const float* delayLine) {
  return CreateFir<Column1Fir>(out, taps, n, delayLine);
}

int32_t FirMakeState(FirState** out, const float* taps, int32_t n, const float* delayLine) {
  return MakeFirState<Column1Fir>(out, taps, n, delayLine);
}

int32_t FirProcess(const float* src, float* dst, int32_t length, FirState* state) {
  return ProcessFir<Column1Fir>(src, dst, length, state);
}

}  // namespace column1
