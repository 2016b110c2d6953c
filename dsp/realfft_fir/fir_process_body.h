// FirProcess of a single-rate record, written once over a column's traits C
// and instantiated by each column's file. Beyond the traits of
// fir_state_body.h, C provides:
//   DirectRun(state, window, dst, count)
//                the direct form over count outputs, window[0] being the
//                oldest input of output 0's window
//   MultiRate(state, src, dst, length)   the FI03 processing
//   RealFftInverseNyquistSecond, MulHalfSpectrum, MoveFloats
#pragma once

#include <cstdint>

#include "dsp/realfft_fir/fir_state.h"

namespace {

// Calls longer than this take the FFT path when the filter has one.
inline constexpr int32_t kFirLongestDirectCall = 511;

// The direct form. The first outputs, whose windows reach into the past, come
// from the history with the call's first inputs appended; the rest straight
// from the caller's input.
template <typename C>
void FirDirect(const float* src, float* dst, int32_t len, FirState* state) {
  const int32_t n = state->tapCount;
  const int32_t h = state->appendCount;
  const int32_t p = h - 1;
  float* history = state->history;
  if (len > h) {
    C::CopyFloats(src, history + n, h);
    C::DirectRun(state, history + 1, dst, p);
    C::CopyFloats(src + len - n, history, n);
    C::DirectRun(state, src + p - n + 1, dst + p, len - p);
  } else {
    C::CopyFloats(src, history + n, len);
    C::DirectRun(state, history + 1, dst, len);
    C::MoveFloats(history + len, history, n);
  }
}

// The circular convolution of one block of L inputs with the taps: forward,
// product with the tap spectrum, inverse (scaled by 1/L). in may be the
// block itself.
template <typename C>
int32_t FilterBlock(const float* in, const FirState* state) {
  float* block = state->blockBuffer;
  int32_t status = C::RealFftForwardNyquistSecond(in, block, state->fftPlan, state->workBuffer);
  if (status != StatusOk) return status;
  C::MulHalfSpectrum(state->tapSpectrum, block, state->fftLength);
  return C::RealFftInverseNyquistSecond(block, block, state->fftPlan, state->workBuffer);
}

// Overlap-save: each block holds the m = n - 1 inputs before its first output
// and B = L - m new ones, and yields B outputs.
template <typename C>
int32_t FirOverlapSave(const float* src, float* dst, int32_t len, FirState* state) {
  const int32_t n = state->tapCount, m = n - 1;
  const int32_t length = state->fftLength, b = length - m;
  float* block = state->blockBuffer;
  float* history = state->history;
  C::CopyFloats(history + 1, block, m);
  int32_t status = StatusOk;
  if (len <= b) {
    C::CopyFloats(src, block + m, len);
    C::CopyFloats(block + len - 1, history, n);
    if (b > len) C::ZeroFloats(block + m + len, b - len);
    if ((status = FilterBlock<C>(block, state)) != StatusOk) return status;
    C::CopyFloats(block + m, dst, len);
    return StatusOk;
  }

  C::CopyFloats(src, block + m, b);
  if ((status = FilterBlock<C>(block, state)) != StatusOk) return status;
  C::CopyFloats(block + m, dst, b);
  C::CopyFloats(src + len - n, history, n);
  for (int64_t o = 0; o < len - b; o += b) {
    const int64_t left = len - b - o;
    const float* window = src + b - m + o;
    if (left >= length) {
      if ((status = FilterBlock<C>(window, state)) != StatusOk) return status;
      C::CopyFloats(block + m, dst + b + o, b);
    } else {
      // The last block: what is left of the input, then zeros.
      const int32_t available = static_cast<int32_t>(left + m < length ? left + m : length);
      C::CopyFloats(window, block, available);
      if (length > available) C::ZeroFloats(block + available, length - available);
      if ((status = FilterBlock<C>(block, state)) != StatusOk) return status;
      C::CopyFloats(block + m, dst + b + o, static_cast<int32_t>(left < b ? left : b));
    }
  }
  return StatusOk;
}

template <typename C>
int32_t ProcessFir(const float* src, float* dst, int32_t len, FirState* state) {
  if (state == nullptr || src == nullptr || dst == nullptr) return ErrNullPointer;
  if (len <= 0) return ErrSize;
  if (state->tag == FirTagMultiRate) return C::MultiRate(state, src, dst, len);
  if (state->tag != FirTagSingleRate) return ErrTagMismatch;
  if (len > kFirLongestDirectCall && state->fftLength > 0) {
    return FirOverlapSave<C>(src, dst, len, state);
  }
  FirDirect<C>(src, dst, len, state);
  return StatusOk;
}

}  // namespace
