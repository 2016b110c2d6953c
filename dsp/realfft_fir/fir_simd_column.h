// The FIR traits of columns 1 to 3 over a column's builds S (its real FFT,
// vector operations and FIR kernels under their own names), instantiated by
// each column's file: the direct form on FirKernelDirect and the four-fold
// taps, the multi-rate groups on the column's kernels and coefficient
// layouts.
#pragma once

#include <cstdint>

#include "dsp/realfft_fir/fir_multirate_body.h"
#include "dsp/realfft_fir/fir_state.h"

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

template <typename S>
struct SimdFirColumn : S {
  static constexpr bool kTapsX4 = true;
  static constexpr auto Coefficient = SimdColumnCoefficient;

  static int32_t MultiRate(FirState* state, const float* src, float* dst, int32_t len) {
    return ProcessMultiRate<SimdFirColumn>(state, src, dst, len);
  }

  static void DirectRun(const FirState* state, const float* window, float* dst, int32_t count) {
    S::FirKernelDirect(state->tapsX4, window, dst, count, state->tapCount);
  }

  // The kernels see positions relative to base, so the cursor goes in and
  // comes back shifted by offset.
  static int64_t Groups(const FirState* state, const float* base, int64_t offset, float* dst,
                        int64_t count, int64_t cursor) {
    const int32_t* table = state->phaseTable;
    const int64_t p = state->outputsPerStep;
    switch (state->mode) {
      case 1:
        return S::FirKernelInterpolate(state->tapsX4, base, dst, count, table, table + p,
                                       cursor - offset, state->tapsPerPhase) +
               offset;
      case 2:
        return S::FirKernelDecimate(state->tapsX4, base, dst, count, cursor - offset,
                                    state->historyLength, int64_t{table[1]} - table[0]) +
               offset;
      default:
        return S::FirKernelResample(state->tapsX4, base, dst, count, table, table + 4 * p,
                                    cursor - offset, state->historyLength) +
               offset;
    }
  }
};

}  // namespace
