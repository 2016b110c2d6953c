// Single-channel recursive filter of any order as a module, in direct form I
// on two circular histories:
//   y[n] = sum_j b[j] x[n-j] - sum_{j>=1} a[j] y[n-j], in single precision.
// The leading denominator tap a0 is kept but never used: the filter always
// behaves as if a0 = 1. Once the recursion's outputs all lie below the state
// floor they are 0, so that silence after a signal reaches exact zero; an
// output that is not finite passes but does not enter the recursion. New coefficients are staged by SetCoefficients and
// taken over, with cleared histories, at the start of the next ProcessMono or
// ProcessMonoInPlace. An allocation failure sets constructionError; both
// processing calls then return 0 and write nothing. Allocates only while
// staging and taking over coefficients longer than any it held before, so
// that coefficient changes in the audio path allocate nothing.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/audio_module.h"
#include "effectlib/kzorvosurr/modules/sample_array.h"

class IirFilter : public AudioModule {
 public:
  static constexpr int32_t CoefficientsChanged = 1 << 0;  // dirtyFlags bit

  IirFilter() = default;

  // An array counts as given when its pointer is not null and its length is
  // at least 1. Neither given: nothing changes. A numerator not given keeps
  // the one staged before; a denominator not given drops the recursion. The
  // taps are copied.
  void SetCoefficients(const float* numerator, int32_t numeratorLength, const float* denominator,
                       int32_t denominatorLength);

  // Takes over staged coefficients; 1 when it did, else 0.
  int32_t Update() override;
  // n samples from source to destination, which may be the same array.
  int32_t ProcessMono(float* source, float* destination, int32_t n) override;
  // n samples of data in place; the second pointer is not used.
  int32_t ProcessMonoInPlace(float* data, float* unused, int32_t n) override;
  // Planar calls are not supported: 0.
  int32_t Process(ChannelArray in, ChannelArray out, int32_t n) override;
  int32_t ProcessInPlace(ChannelArray buf, int32_t n) override;
  int32_t UpdateTree() override;

  // Prepared coefficients: Length taps followed by Length history samples;
  // a length of 0 means none (no numerator: x passes; no denominator: no
  // recursion), whatever the array holds.
  SampleArray denominatorTaps;
  SampleArray numeratorTaps;
  int32_t denominatorLength = 0;
  int32_t numeratorLength = 0;
  // Copies of the last taps given to SetCoefficients; a length of 0: none.
  SampleArray stagedDenominator;
  SampleArray stagedNumerator;
  int32_t stagedDenominatorLength = 0;
  int32_t stagedNumeratorLength = 0;
  int32_t numeratorPosition = 0;
  int32_t denominatorPosition = 0;
  float* numeratorHistory = nullptr;    // second half of numeratorTaps
  float* denominatorHistory = nullptr;  // second half of denominatorTaps

 private:
  static bool Stage(const float* taps, int32_t length, SampleArray& staged, int32_t& stagedLength);
  static bool Prepare(const SampleArray& staged, int32_t stagedLength, SampleArray& taps, int32_t& length,
                      float*& history);
  float Step(float x);

  int32_t quietOutputs_ = 0;  // outputs in a row below the state floor
};
