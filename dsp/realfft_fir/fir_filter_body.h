// The definitions of ColumnFir, included only by the column files: each
// operation over FirColumnTraits<Column>, the traits that the column's file
// gives (fir_state_body.h and fir_process_body.h list them).
#pragma once

#include <cstdint>

#include "dsp/realfft_fir/fir_filter.h"
#include "dsp/realfft_fir/fir_process_body.h"
#include "dsp/realfft_fir/fir_state_body.h"

template <typename Column>
struct FirColumnTraits;

template <typename Column>
int32_t ColumnFir<Column>::FirCreate(FirState** out, const float* taps, int32_t n,
                                     const float* delayLine) {
  return CreateFir<FirColumnTraits<Column>>(out, taps, n, delayLine);
}

template <typename Column>
int32_t ColumnFir<Column>::FirMakeState(FirState** out, const float* taps, int32_t n,
                                        const float* delayLine) {
  return MakeFirState<FirColumnTraits<Column>>(out, taps, n, delayLine);
}

template <typename Column>
int32_t ColumnFir<Column>::FirProcess(const float* src, float* dst, int32_t length,
                                      FirState* state) {
  return ProcessFir<FirColumnTraits<Column>>(src, dst, length, state);
}
