/*
 * Runs a recursive filter over a mono signal: a weighted sum of recent inputs, less a weighted sum
 * of recent outputs. SetCoefficients only stages new taps; Update, called at the start of
 * ProcessMono, copies them into the working arrays and restarts both histories from zero. A failed
 * allocation at either stage sets constructionError, and while it is set ProcessMono returns 0 and
 * leaves the destination untouched.
 */
#include "effectlib/kzorvosurr/post/iir_filter.h"

#include <algorithm>

#include "effectlib/kzorvosurr/post/state_floor.h"

bool IirFilter::Stage(const float* taps, int32_t length, SampleArray& staged, int32_t& stagedLength) {
  stagedLength = 0;
  if (!staged.Reserve(length)) return false;
  std::copy(taps, taps + length, staged.Data());
  stagedLength = length;
  return true;
}

// The two halves are not treated alike. A denominator given alone keeps the numerator staged
// earlier, while a numerator given alone drops the staged denominator, which leaves a filter
// without feedback.
void IirFilter::SetCoefficients(const float* numerator, int32_t numeratorLength,
                                const float* denominator, int32_t denominatorLength) {
  const bool hasNumerator = numerator != nullptr && numeratorLength >= 1;
  const bool hasDenominator = denominator != nullptr && denominatorLength >= 1;
  if (!hasNumerator && !hasDenominator) return;
  if (hasNumerator && !Stage(numerator, numeratorLength, stagedNumerator, stagedNumeratorLength)) {
    constructionError = -1;
    return;
  }
  if (hasDenominator) {
    if (!Stage(denominator, denominatorLength, stagedDenominator, stagedDenominatorLength)) {
      constructionError = -1;
      return;
    }
  } else {
    stagedDenominatorLength = 0;
  }
  dirtyFlags |= CoefficientsChanged;
}

bool IirFilter::Prepare(const SampleArray& staged, int32_t stagedLength, SampleArray& taps,
                        int32_t& length, float*& history) {
  length = 0;
  history = nullptr;
  // Taps and history share one array: three taps reserve six floats, coefficients in 0 to 2 and
  // history in 3 to 5. The history pointer is therefore taken only after Reserve.
  if (!taps.Reserve(2 * static_cast<int64_t>(stagedLength))) return false;
  std::copy(staged.Data(), staged.Data() + stagedLength, taps.Data());
  length = stagedLength;
  history = taps.Data() + length;
  return true;
}

int32_t IirFilter::Update() {
  const bool changed = (dirtyFlags & CoefficientsChanged) != 0;
  dirtyFlags = 0;
  if (!changed) return 0;
  if (stagedNumeratorLength == 0 && stagedDenominatorLength == 0) return 1;

  if (stagedNumeratorLength > 0 &&
      !Prepare(stagedNumerator, stagedNumeratorLength, numeratorTaps, numeratorLength, numeratorHistory)) {
    constructionError = -1;
    return 1;
  }
  if (stagedDenominatorLength > 0) {
    if (!Prepare(stagedDenominator, stagedDenominatorLength, denominatorTaps, denominatorLength,
                 denominatorHistory)) {
      constructionError = -1;
      return 1;
    }
  } else {
    // The block stays for a later denominator.
    denominatorLength = 0;
    denominatorHistory = nullptr;
  }
  std::fill(numeratorHistory, numeratorHistory + numeratorLength, 0.0f);
  std::fill(denominatorHistory, denominatorHistory + denominatorLength, 0.0f);
  numeratorPosition = 0;
  denominatorPosition = 0;
  quietOutputs_ = 0;
  return 1;
}

// Denominator tap 0 is never read, so the feedback acts as if it were 1. With numerator {1} and
// denominator {1, -0.5}, an impulse of 1 gives 1, 0.5, 0.25.
float IirFilter::Step(float x) {
  float acc = x;
  if (numeratorLength > 0) {
    // The history runs backwards from the newest sample, so reading forwards
    // from p meets x[n], x[n-1], ... in turn.
    const int32_t nb = numeratorLength;
    float* const h = numeratorHistory;
    const int32_t p = numeratorPosition;
    h[p] = x;
    acc = numeratorTaps[0] * h[p];
    for (int32_t j = 1, k = p; j < nb; ++j) {
      if (++k == nb) k = 0;
      acc = acc + numeratorTaps[j] * h[k];
    }
    numeratorPosition = p == 0 ? nb - 1 : p - 1;
  }
  if (denominatorLength > 0) {
    const int32_t na = denominatorLength;
    float* const h = denominatorHistory;
    // q starts on the slot to be written, one before the newest output. It advances na times in
    // all, so it wraps back to that slot in time for the store below.
    int32_t q = denominatorPosition;
    if (++q == na) q = 0;
    for (int32_t j = 1; j < na; ++j) {
      acc = acc - denominatorTaps[j] * h[q];
      if (++q == na) q = 0;
    }
    // The history holds the state: the last na - 1 outputs. Once they all lie
    // below the floor it is cleared whole; an output that is not finite
    // passes, but the state keeps 0 in its place.
    float state = acc;
    // Storing 0 keeps a NaN out of the feedback: a NaN input spoils only the nb outputs for which
    // it stays in the numerator history.
    if (!IsFinite(acc)) {
      state = 0.0f;
    } else if (std::fabs(acc) >= StateFloor) {
      quietOutputs_ = 0;
    } else if (++quietOutputs_ >= na - 1 && na > 1) {
      acc = state = 0.0f;
      std::fill(h, h + na, 0.0f);
    }
    h[q] = state;
    denominatorPosition = q == 0 ? na - 1 : q - 1;
  }
  return acc;
}

int32_t IirFilter::ProcessMono(float* source, float* destination, int32_t n) {
  if (constructionError != 0) return 0;
  Update();
  // Checked again because Update may have just failed to allocate.
  if (constructionError != 0) return 0;
  for (int32_t i = 0; i < n; ++i) destination[i] = Step(source[i]);
  return n;
}

int32_t IirFilter::ProcessMonoInPlace(float* data, float*, int32_t n) { return ProcessMono(data, data, n); }

int32_t IirFilter::Process(ChannelArray, ChannelArray, int32_t) { return 0; }
int32_t IirFilter::ProcessInPlace(ChannelArray, int32_t) { return 0; }
// This consumes the change flag, so the next ProcessMono does not restart the histories again.
int32_t IirFilter::UpdateTree() { return Update(); }
