#include "effectlib/kzorvosurr/post/iir_filter.h"

#include <algorithm>

IirFilter::IirFilter() {}

IirFilter::~IirFilter() {
  DeleteSamples(denominatorTaps);
  DeleteSamples(numeratorTaps);
  DeleteSamples(stagedDenominator);
  DeleteSamples(stagedNumerator);
}

bool IirFilter::Stage(const float* taps, int32_t length, float*& staged, int32_t& stagedLength) {
  DeleteSamples(staged);
  staged = NewSamples(length);
  stagedLength = staged != nullptr ? length : 0;
  if (staged == nullptr) return false;
  std::copy(taps, taps + length, staged);
  return true;
}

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
    DeleteSamples(stagedDenominator);
    stagedDenominator = nullptr;
    stagedDenominatorLength = 0;
  }
  dirtyFlags |= CoefficientsChanged;
}

bool IirFilter::Prepare(const float* staged, int32_t length, float*& taps, float*& history) {
  DeleteSamples(taps);
  history = nullptr;
  taps = NewSamples(2 * static_cast<int64_t>(length));
  if (taps == nullptr) return false;
  std::copy(staged, staged + length, taps);
  history = taps + length;
  return true;
}

int32_t IirFilter::Update() {
  const bool changed = (dirtyFlags & CoefficientsChanged) != 0;
  dirtyFlags = 0;
  if (!changed) return 0;
  if (stagedNumerator == nullptr && stagedDenominator == nullptr) return 1;

  if (stagedNumerator != nullptr) {
    numeratorLength = stagedNumeratorLength;
    if (!Prepare(stagedNumerator, numeratorLength, numeratorTaps, numeratorHistory)) {
      numeratorLength = 0;
      constructionError = -1;
      return 1;
    }
  }
  if (stagedDenominator != nullptr) {
    denominatorLength = stagedDenominatorLength;
    if (!Prepare(stagedDenominator, denominatorLength, denominatorTaps, denominatorHistory)) {
      denominatorLength = 0;
      constructionError = -1;
      return 1;
    }
  } else {
    DeleteSamples(denominatorTaps);
    denominatorTaps = nullptr;
    denominatorHistory = nullptr;
    denominatorLength = 0;
  }
  if (numeratorHistory != nullptr) std::fill(numeratorHistory, numeratorHistory + numeratorLength, 0.0f);
  if (denominatorHistory != nullptr) {
    std::fill(denominatorHistory, denominatorHistory + denominatorLength, 0.0f);
  }
  numeratorPosition = 0;
  denominatorPosition = 0;
  return 1;
}

float IirFilter::Step(float x) {
  float acc = x;
  if (numeratorTaps != nullptr) {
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
  if (denominatorTaps != nullptr) {
    const int32_t na = denominatorLength;
    float* const h = denominatorHistory;
    int32_t q = denominatorPosition;
    if (++q == na) q = 0;
    for (int32_t j = 1; j < na; ++j) {
      acc = acc - denominatorTaps[j] * h[q];
      if (++q == na) q = 0;
    }
    h[q] = acc;
    denominatorPosition = q == 0 ? na - 1 : q - 1;
  }
  return acc;
}

int32_t IirFilter::ProcessMono(float* source, float* destination, int32_t n) {
  if (constructionError != 0) return 0;
  Update();
  if (constructionError != 0) return 0;
  for (int32_t i = 0; i < n; ++i) destination[i] = Step(source[i]);
  return n;
}

int32_t IirFilter::ProcessMonoInPlace(float* data, float*, int32_t n) { return ProcessMono(data, data, n); }

int32_t IirFilter::Process(ChannelArray, ChannelArray, int32_t) { return 0; }
int32_t IirFilter::ProcessInPlace(ChannelArray, int32_t) { return 0; }
int32_t IirFilter::UpdateTree() { return Update(); }
