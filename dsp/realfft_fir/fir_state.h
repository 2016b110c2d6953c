// The FIR filter's record, FirState: one tagged block made by FirCreate and
// released by FirDestroy. A single-rate filter (FI01) holds its taps in the
// forms its two paths need: reversed for the direct form, four-fold for the
// direct kernel of columns 1 to 3, and, from 64 taps on, their spectrum for
// FFT overlap-save with an inner real plan. A multi-rate record (FI03) uses
// the fields marked below; the library processes and destroys such records
// but never makes one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/dsp.h"

inline constexpr int32_t FirTagSingleRate = 0x46493031;  // "FI01"
inline constexpr int32_t FirTagMultiRate = 0x46493033;   // "FI03"

// Single-rate filters of this many taps or more get an FFT path.
inline constexpr int32_t FirFftMinTaps = 64;

struct FirState {
  int32_t tag;
  float* reversedTaps;  // reversedTaps[i] = h[n-1-i]
  // Past inputs, oldest first, and room behind them for the inputs a call
  // appends (3n + 4 floats in FI01 records).
  float* history;
  int32_t tapCount;        // n >= 1
  int32_t outputsPerStep;  // FI03: P
  // FI01: ((n + 3) rounded down to a multiple of 4) + 1, the inputs the
  // direct form appends before it reads the caller's input in place.
  // FI03: H, as the multi-rate processing describes.
  int32_t appendCount;
  int32_t inputsPerStep;    // FI03: Q
  int32_t headOutputCount;  // FI03
  FftPlanRecord* fftPlan;   // null without FFT path
  float* tapSpectrum;       // taps padded to L, forward transformed (Nyquist second)
  int32_t fftLength;        // L, or -1 without FFT path
  int32_t* phaseTable;      // FI03; null in FI01 records
  float* tapsX4;            // columns 1 to 3: h[k] four times per k; FI03: coefficient sets
  int32_t tapsPerPhase;     // FI03, mode 1
  int32_t mode;             // FI03: 1, 2 or 3
  int32_t historyLength;    // past inputs kept: n in FI01 records
  float* blockBuffer;       // L floats: one FFT block
  uint8_t* workBuffer;      // the inner plan's work buffer, or null
  int32_t owned;            // 1: FirDestroy releases the block
};

static_assert(offsetof(FirState, tag) == 0);
static_assert(sizeof(void*) == 8, "the record's layout has 64-bit pointers");
