// The zero-phase block mode of EqualizerChannel.
//
// A stream cannot be filtered backwards as a whole, so each block is: the
// section runs over the time-reversed block and on over tailLength samples of
// silence (the ringing that falls before the block), and the pieces are
// overlap-added in the section's accumulator. Entry i of an accumulator, at
// the start of a block, holds what the earlier blocks contributed to the
// sample the forward pass reads i samples from now; entries from workLength on
// are stale. A block's own samples land workLength samples ahead, so every
// section and the dry path leave workLength (1280) samples late.
#include <algorithm>
#include <cstring>

#include "effectlib/kzorvosurr/post/equalizer_channel.h"
#include "effectlib/kzorvosurr/post/state_floor.h"

namespace {

enum class Combine { Add, Series };

// Runs one section forwards over the first blockLength entries of its
// accumulator into y, then moves the accumulator down by one block.
template <class Step>
void ForwardPass(float* accumulator, float* y, int32_t blockLength, int32_t workLength,
                 Combine combine, Step step) {
  for (int32_t n = 0; n < blockLength; ++n) {
    const float u = accumulator[n];
    const float out = step(u);
    switch (combine) {
      case Combine::Add: y[n] += out; break;
      case Combine::Series: y[n] = u + out; break;
    }
  }
  std::memmove(accumulator, accumulator + blockLength, sizeof(float) * size_t(workLength));
}

}  // namespace

float* EqualizerChannel::BandAccumulator(int32_t j) {
  return bandAccumulators.Data() + size_t(j) * size_t(blockLength + workLength);
}

void EqualizerChannel::ReverseLowShelfPass(const float* x, float* accumulator) {
  const int32_t T = tailLength, L = workLength;
  auto z = [&](int32_t k) { return k >= T && k < L ? x[k - T] : 0.0f; };
  float* W = work.Data();
  float next = 0.0f;  // W[k + 1]
  for (int32_t k = L - 1; k >= 0; --k) {
    W[k] = SettledState(lowB * (z(k) + z(k + 1)) - lowA * next);
    next = W[k];
  }
  AddReversedBlock(x, accumulator);
}

void EqualizerChannel::ReverseHighShelfPass(const float* x, float* accumulator) {
  const int32_t T = tailLength, L = workLength;
  auto z = [&](int32_t k) { return k >= T && k < L ? x[k - T] : 0.0f; };
  float* W = work.Data();
  float next = 0.0f;
  for (int32_t k = L - 1; k >= 0; --k) {
    W[k] = SettledState(highB * (z(k) - z(k + 1)) - highA * next);
    next = W[k];
  }
  AddReversedBlock(x, accumulator);
}

void EqualizerChannel::ReverseBandPass(const EqualizerBand& band, const float* x, float* accumulator) {
  const int32_t T = tailLength, L = workLength;
  auto z = [&](int32_t k) { return k >= T && k < L ? x[k - T] : 0.0f; };
  float* W = work.Data();
  float next = 0.0f, afterNext = 0.0f;  // W[k + 1], W[k + 2]
  for (int32_t k = L - 1; k >= 0; --k) {
    W[k] = band.b * (z(k) - z(k + 2)) - band.c1 * next - band.a * afterNext;
    SettleSecondOrder(W[k], next);
    afterNext = next;
    next = W[k];
  }
  AddReversedBlock(x, accumulator);
}

// The series form's half-gain sections carry the dry signal through both
// passes; then the reversed block joins the accumulator.
void EqualizerChannel::AddReversedBlock(const float* x, float* accumulator) {
  const int32_t N = blockLength, T = tailLength, L = workLength;
  float* W = work.Data();
  if (cascade == 2) {
    for (int32_t i = 0; i < N; ++i) W[T + i] += x[i];
  }
  for (int32_t k = 0; k < T; ++k) accumulator[N + k] += W[k];
  for (int32_t k = T; k < L; ++k) accumulator[N + k] = W[k];
}

int32_t EqualizerChannel::RunBlock(const float* x, float* y) {
  if (blockLength != 256) return -1;
  const int32_t N = blockLength, L = workLength;
  // Parallel: every section reads the input and adds its branch to y. Series:
  // each reads the running output y whole before it overwrites it.
  const bool series = cascade != 0;
  const float* source = series ? y : x;
  const Combine combine = series ? Combine::Series : Combine::Add;
  if (series) {
    std::memcpy(y, x, sizeof(float) * size_t(N));
  } else {
    std::fill(y, y + N, 0.0f);
  }

  if (lowShelfOn) {
    ReverseLowShelfPass(source, lowAccumulator.Data());
    ForwardPass(lowAccumulator.Data(), y, N, L, combine, [this](float u) { return LowShelfStep(u); });
  }
  for (int32_t j = 0; j < bandCount; ++j) {
    if (!bandOn[j]) continue;
    EqualizerBand& band = bands[j];
    ReverseBandPass(band, source, BandAccumulator(j));
    ForwardPass(BandAccumulator(j), y, N, L, combine, [&band](float u) { return BandStep(band, u); });
  }
  if (highShelfOn) {
    ReverseHighShelfPass(source, highAccumulator.Data());
    ForwardPass(highAccumulator.Data(), y, N, L, combine, [this](float u) { return HighShelfStep(u); });
  }

  if (!series) {
    // The dry signal waits as long as the sections' contributions.
    float* dry = dryDelay.Data();
    for (int32_t n = 0; n < N; ++n) y[n] += dry[n];
    std::memmove(dry, dry + N, sizeof(float) * size_t(L - N));
    std::memcpy(dry + (L - N), x, sizeof(float) * size_t(N));
  }
  return 0;
}
