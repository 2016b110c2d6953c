// The FIR traits of columns 1 to 3 over the column's own builds (its real
// FFT, vector operations, spectrum product and FIR kernels), instantiated by
// each column's file: the direct form on FirKernelDirect and the four-fold
// taps, the multi-rate groups on the column's kernels and coefficient
// layouts.
#pragma once

#include <cstdint>

#include "dsp/core/vector_ops.h"
#include "dsp/realfft_fir/fir_kernels.h"
#include "dsp/realfft_fir/fir_multirate_body.h"
#include "dsp/realfft_fir/fir_state.h"
#include "dsp/realfft_fir/real_fft.h"
#include "dsp/realfft_fir/real_spectrum_kernels.h"

namespace {

// The coefficient layouts of columns 1 to 3: mode 2 the taps in order (with
// one to three taps, copy 0 of four), mode 3 the sets one after the other,
// mode 1 blocks of T x 4 floats per group as in column 0.
inline float SimdColumnCoefficient(const FirState* state, int64_t set, int64_t tap) {
  const int64_t taps = MultiRateTaps(state);
  switch (state->mode) {
    case 1:
      return state->tapsX4[(set / 4 * taps + tap) * 4 + set % 4];
    case 2:
      return state->tapsX4[tap];
    default:
      return state->tapsX4[set * taps + tap];
  }
}

template <typename Column>
struct SimdFirColumn {
  using RealFft = ColumnRealFft<Column>;
  using Vector = VectorOps<Column>;
  using Kernels = FirKernelSet<Column>;

  static constexpr bool kTapsX4 = true;
  static constexpr auto RealFftCreate = RealFft::RealFftCreate;
  // Column 1 sizes work buffers with column 0's function, column 3 with
  // column 2's.
  static constexpr auto RealFftWorkSize =
      Column::kIndex == CpuVariantSse3 ? column0::RealFftWorkSize : column2::RealFftWorkSize;
  static constexpr auto RealFftForwardNyquistSecond = RealFft::RealFftForwardNyquistSecond;
  static constexpr auto RealFftInverseNyquistSecond = RealFft::RealFftInverseNyquistSecond;
  static constexpr auto MulHalfSpectrum = RealSpectrumKernelSet<Column>::MulHalfSpectrum;
  static constexpr auto CopyFloats = Vector::CopyFloats;
  static constexpr auto ZeroFloats = Vector::ZeroFloats;
  static constexpr auto MoveFloats = Vector::MoveFloats;
  static constexpr auto Coefficient = SimdColumnCoefficient;

  static int32_t MultiRate(FirState* state, const float* src, float* dst, int32_t len) {
    return ProcessMultiRate<SimdFirColumn>(state, src, dst, len);
  }

  static void DirectRun(const FirState* state, const float* window, float* dst, int32_t count) {
    Kernels::FirKernelDirect(state->tapsX4, window, dst, count, state->tapCount);
  }

  // The kernels see positions relative to base, so the cursor goes in and
  // comes back shifted by offset.
  static int64_t Groups(const FirState* state, const float* base, int64_t offset, float* dst,
                        int64_t count, int64_t cursor) {
    const int32_t* table = state->phaseTable;
    const int64_t p = state->outputsPerStep;
    switch (state->mode) {
      case 1:
        return Kernels::FirKernelInterpolate(state->tapsX4, base, dst, count, table, table + p,
                                       cursor - offset, state->tapsPerPhase) +
               offset;
      case 2:
        return Kernels::FirKernelDecimate(state->tapsX4, base, dst, count, cursor - offset,
                                    state->historyLength, int64_t{table[1]} - table[0]) +
               offset;
      default:
        return Kernels::FirKernelResample(state->tapsX4, base, dst, count, table, table + 4 * p,
                                    cursor - offset, state->historyLength) +
               offset;
    }
  }
};

}  // namespace
