// Column 0's FIR filter: the direct form inline over the reversed taps, four
// outputs per step, and the multi-rate groups inline; FirDestroy serves
// every column.
#include "dsp/realfft_fir/fir_filter.h"

#include <emmintrin.h>

#include "dsp/core/aligned_alloc.h"
#include "dsp/core/vector_ops.h"
#include "dsp/realfft_fir/fir_filter_body.h"
#include "dsp/realfft_fir/fir_multirate.h"
#include "dsp/realfft_fir/fir_multirate_body.h"
#include "dsp/realfft_fir/real_fft.h"
#include "dsp/realfft_fir/real_spectrum_kernels.h"

namespace {

// Column 0's layouts of the multi-rate coefficient sets: mode 2 every tap
// four times, modes 1 and 3 blocks of T x 4 floats per group.
float Column0Coefficient(const FirState* state, int64_t set, int64_t tap) {
  if (state->mode == 2) return state->tapsX4[4 * tap];
  const int64_t taps = MultiRateTaps(state);
  return state->tapsX4[(set / 4 * taps + tap) * 4 + set % 4];
}

}  // namespace

template <>
struct FirColumnTraits<column0::Column> {
  static constexpr bool kTapsX4 = false;
  static constexpr auto RealFftCreate = column0::RealFft::RealFftCreate;
  static constexpr auto RealFftWorkSize = column0::RealFftWorkSize;
  static constexpr auto RealFftForwardNyquistSecond = column0::RealFft::RealFftForwardNyquistSecond;
  static constexpr auto RealFftInverseNyquistSecond = column0::RealFft::RealFftInverseNyquistSecond;
  static constexpr auto MulHalfSpectrum = column0::RealSpectrumKernels::MulHalfSpectrum;
  static constexpr auto CopyFloats = column0::Vector::CopyFloats;
  static constexpr auto ZeroFloats = column0::Vector::ZeroFloats;
  static constexpr auto MoveFloats = column0::Vector::MoveFloats;
  static constexpr auto MultiRate = column0::FirProcessMultiRate;
  static constexpr auto Coefficient = Column0Coefficient;

  // Four outputs per step, lane k output t + k, each a sum from 0 over the
  // taps in order (the oldest input first, times h[n-1]); the rest singly.
  static void DirectRun(const FirState* state, const float* window, float* dst, int32_t count) {
    const float* taps = state->reversedTaps;
    const int32_t n = state->tapCount;
    int32_t t = 0;
    for (; t + 4 <= count; t += 4) {
      __m128 acc = _mm_setzero_ps();
      for (int32_t i = 0; i < n; ++i) {
        acc = _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(taps[i]), _mm_loadu_ps(window + t + i)));
      }
      _mm_storeu_ps(dst + t, acc);
    }
    for (; t < count; ++t) {
      float acc = 0.0f;
      for (int32_t i = 0; i < n; ++i) acc += taps[i] * window[t + i];
      dst[t] = acc;
    }
  }

  static int64_t Groups(const FirState* state, const float* base, int64_t offset, float* dst,
                        int64_t count, int64_t cursor) {
    MultiRateWalk walk(state, cursor);
    const int32_t taps = MultiRateTaps(state);
    for (int64_t t = 0; t < count; ++t) {
      int64_t window = 0, set = 0;
      walk.Next(t, window, set);
      float acc = 0.0f;
      for (int32_t i = 0; i < taps; ++i) {
        acc += Column0Coefficient(state, set, i) * base[window + i - offset];
      }
      dst[t] = acc;
    }
    return walk.Cursor();
  }
};

template struct ColumnFir<column0::Column>;

namespace column0 {

int32_t FirProcessMultiRate(FirState* state, const float* src, float* dst, int32_t length) {
  return ProcessMultiRate<FirColumnTraits<Column>>(state, src, dst, length);
}

int32_t FirDestroy(FirState* state) {
  if (state == nullptr) return ErrNullPointer;
  if (state->tag != FirTagSingleRate && state->tag != FirTagMultiRate) return ErrTagMismatch;
  if (state->owned != 0) {
    if (state->fftPlan != nullptr) column0::RealFftDestroy(state->fftPlan);
    column0::AlignedFree(state);
  }
  return StatusOk;
}

}  // namespace column0
