// FirCreate and FirMakeState, written once over a column's traits C and
// instantiated by each column's file. C provides:
//   kTapsX4                   whether the record carries the four-fold taps
//   RealFftCreate, RealFftWorkSize, RealFftForwardNyquistSecond
//   CopyFloats, ZeroFloats    the column's builds
#pragma once

#include <cstdint>

#include "dsp/core/aligned_alloc.h"
#include "dsp/realfft_fir/fir_state.h"
#include "dsp/realfft_fir/real_fft.h"

namespace {

// Turns a tap array into a ready filter record in one pass. CreateFir screens the arguments, then
// MakeFirState makes the FFT plan first, since the plan's work size enters the block size that
// LayOutFir counts. One allocation then holds the record and its arrays, cut off in the order
// FirLayout names them, while the plan stays a separate allocation that the record points to. The
// caller's pointer is written last, so a failed call leaves it untouched.
constexpr int64_t RoundDown16(int64_t bytes) { return bytes & ~int64_t{15}; }

// The FFT block length's order: k + 1 for the smallest k >= 2 with n < 2^k.
inline int32_t FirFftOrder(int32_t n) {
  // For n = 64, 64 < 2^7 gives k = 7 and order 8, a block of 256 points. From n = 4 on, the block
  // is longer than 2n and at most 4n.
  int32_t k = 2;
  while (int64_t{n} >= (int64_t{1} << k)) ++k;
  return k + 1;
}

// The bytes of each part of the block, in their order, counted in 64 bits.
struct FirLayout {
  int64_t record, reversedTaps, history, spare, tapsX4, tapSpectrum, work, block;
  int64_t Total() const {
    return record + reversedTaps + history + spare + tapsX4 + tapSpectrum + work + block;
  }
};

inline FirLayout LayOutFir(int64_t n, int64_t fftLength, int64_t workBytes, bool tapsX4) {
  // Adding 15 before rounding down rounds up to 16 bytes: 65 taps need 260 bytes and get 272.
  const int64_t taps = RoundDown16(4 * n + 15);
  const int64_t spectrum = fftLength > 0 ? RoundDown16(4 * fftLength + 15) : 0;
  // The history term leaves at least 12n + 16 bytes, the 3n + 4 floats the record promises.
  return {(int64_t{sizeof(FirState)} + 31) & ~int64_t{31},
          taps,
          RoundDown16(12 * n + 31),
          16,
          tapsX4 ? 4 * taps : 0,
          spectrum,
          workBytes,
          spectrum};
}

template <typename C>
int32_t MakeFirState(FirState** out, const float* taps, int32_t n, const float* delayLine) {
  FftPlanRecord* plan = nullptr;
  int32_t workBytes = 0;
  int64_t fftLength = -1;
  if (n >= FirFftMinTaps) {
    const int32_t order = FirFftOrder(n);
    // With this scale option a forward and an inverse transform together return x itself, so no
    // separate division by the block length is needed.
    const int32_t status = C::RealFftCreate(&plan, order, FftScaleInverse, 0);
    if (status != StatusOk) return status;
    C::RealFftWorkSize(plan, &workBytes);
    fftLength = int64_t{1} << order;
  }
  const FirLayout layout = LayOutFir(n, fftLength, workBytes, C::kTapsX4);
  const int64_t total = layout.Total();
  // The limit is tested on the 64-bit total, before the narrowing cast could wrap it.
  uint8_t* block = total <= INT32_MAX ? static_cast<uint8_t*>(AlignedAlloc(static_cast<int32_t>(total)))
                                      : nullptr;
  if (block == nullptr) {
    // No record refers to the plan yet, so it must be released here or it would leak.
    if (plan != nullptr) column0::RealFftDestroy(plan);
    return ErrNoMemory;
  }

  FirState* state = reinterpret_cast<FirState*>(block);
  *state = FirState{};
  uint8_t* at = block + layout.record;
  const auto take = [&at](int64_t bytes) {
    uint8_t* part = at;
    at += bytes;
    return part;
  };
  state->tag = FirTagSingleRate;
  state->tapCount = n;
  state->historyLength = n;
  state->owned = 1;
  state->fftPlan = plan;
  state->phaseTable = nullptr;
  // n = 5 gives 8 + 1 = 9, and n = 8 also gives 9.
  state->appendCount = static_cast<int32_t>(((int64_t{n} + 3) & ~int64_t{3}) + 1);
  state->reversedTaps = reinterpret_cast<float*>(take(layout.reversedTaps));
  state->history = reinterpret_cast<float*>(take(layout.history));
  // Steps over the spare bytes; the calls to take must follow the order of FirLayout, empty parts
  // included.
  take(layout.spare);
  uint8_t* x4 = take(layout.tapsX4);
  state->tapsX4 = C::kTapsX4 ? reinterpret_cast<float*>(x4) : nullptr;
  uint8_t* spectrum = take(layout.tapSpectrum);
  uint8_t* work = take(layout.work);
  state->blockBuffer = reinterpret_cast<float*>(take(layout.block));

  for (int32_t i = 0; i < n; ++i) state->reversedTaps[i] = taps[n - 1 - i];
  if (C::kTapsX4) {
    for (int64_t k = 0; k < n; ++k) {
      for (int64_t l = 0; l < 4; ++l) state->tapsX4[4 * k + l] = taps[k];
    }
  }
  if (delayLine != nullptr) {
    // delayLine comes newest first, so delayLine[0] lands in history[n-1].
    for (int32_t i = 0; i < n; ++i) state->history[i] = delayLine[n - 1 - i];
  } else {
    C::ZeroFloats(state->history, n);
  }

  if (plan == nullptr) {
    state->fftLength = -1;
    state->tapSpectrum = nullptr;
  } else {
    const int32_t length = static_cast<int32_t>(fftLength);
    state->fftLength = length;
    state->workBuffer = workBytes > 0 ? work : nullptr;
    state->tapSpectrum = reinterpret_cast<float*>(spectrum);
    C::CopyFloats(taps, state->tapSpectrum, n);
    // The padding must be cleared before the in-place transform reads all L floats: 64 taps leave
    // 192 zeros.
    C::ZeroFloats(state->tapSpectrum + n, length - n);
    // A fresh plan with its own work buffer: this cannot fail.
    C::RealFftForwardNyquistSecond(state->tapSpectrum, state->tapSpectrum, plan, state->workBuffer);
  }
  *out = state;
  return StatusOk;
}

template <typename C>
int32_t CreateFir(FirState** out, const float* taps, int32_t n, const float* delayLine) {
  // Null pointers are reported ahead of a bad tap count when both apply.
  if (out == nullptr || taps == nullptr) return ErrNullPointer;
  if (n <= 0) return ErrFirTapCount;
  return MakeFirState<C>(out, taps, n, delayLine);
}

}  // namespace
