// The FIR filter of columns 2 and 3, the same code in one copy per column.
#include "dsp/core/vector_ops.h"
#include "dsp/realfft_fir/fir_filter.h"
#include "dsp/realfft_fir/fir_kernels.h"
#include "dsp/realfft_fir/fir_process_body.h"
#include "dsp/realfft_fir/fir_simd_column.h"
#include "dsp/realfft_fir/fir_state_body.h"
#include "dsp/realfft_fir/real_fft.h"
#include "dsp/realfft_fir/real_spectrum_kernels.h"

namespace {

// Each column's own builds; the work size is one build for both.
template <int32_t Column>
struct SsseFirServices {
  static constexpr bool kSecond = Column == CpuVariantSsse3;
  static constexpr auto RealFftCreate = kSecond ? column2::RealFftCreate : column3::RealFftCreate;
  static constexpr auto RealFftWorkSize = column2::RealFftWorkSize;
  static constexpr auto RealFftForwardNyquistSecond =
      kSecond ? column2::RealFftForwardNyquistSecond : column3::RealFftForwardNyquistSecond;
  static constexpr auto RealFftInverseNyquistSecond =
      kSecond ? column2::RealFftInverseNyquistSecond : column3::RealFftInverseNyquistSecond;
  static constexpr auto MulHalfSpectrum = kSecond ? column2::MulHalfSpectrum : column3::MulHalfSpectrum;
  static constexpr auto CopyFloats = kSecond ? column2::CopyFloats : column3::CopyFloats;
  static constexpr auto ZeroFloats = kSecond ? column2::ZeroFloats : column3::ZeroFloats;
  static constexpr auto MoveFloats = kSecond ? column2::MoveFloats : column3::MoveFloats;
  static constexpr auto FirKernelDirect = kSecond ? column2::FirKernelDirect : column3::FirKernelDirect;
  static constexpr auto FirKernelInterpolate =
      kSecond ? column2::FirKernelInterpolate : column3::FirKernelInterpolate;
  static constexpr auto FirKernelDecimate = kSecond ? column2::FirKernelDecimate : column3::FirKernelDecimate;
  static constexpr auto FirKernelResample = kSecond ? column2::FirKernelResample : column3::FirKernelResample;
};

using Column2Fir = SimdFirColumn<SsseFirServices<CpuVariantSsse3>>;
using Column3Fir = SimdFirColumn<SsseFirServices<CpuVariantSse4>>;

}  // namespace

namespace column2 {

int32_t FirCreate(FirState** out, const float* taps, int32_t n, const float* delayLine) {
  return CreateFir<Column2Fir>(out, taps, n, delayLine);
}

int32_t FirMakeState(FirState** out, const float* taps, int32_t n, const float* delayLine) {
  return MakeFirState<Column2Fir>(out, taps, n, delayLine);
}

int32_t FirProcess(const float* src, float* dst, int32_t length, FirState* state) {
  return ProcessFir<Column2Fir>(src, dst, length, state);
}

}  // namespace column2

namespace column3 {

int32_t FirCreate(FirState** out, const float* taps, int32_t n, const float* delayLine) {
  return CreateFir<Column3Fir>(out, taps, n, delayLine);
}

int32_t FirMakeState(FirState** out, const float* taps, int32_t n, const float* delayLine) {
  return MakeFirState<Column3Fir>(out, taps, n, delayLine);
}

int32_t FirProcess(const float* src, float* dst, int32_t length, FirState* state) {
  return ProcessFir<Column3Fir>(src, dst, length, state);
}

}  // namespace column3
