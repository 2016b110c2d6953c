// Single-channel recursive filter of any order as a module, in direct form I
// on two circular histories:
//   y[n] = sum_j b[j] x[n-j] - sum_{j>=1} a[j] y[n-j], in single precision.
// The leading denominator tap a0 is kept but never used: the filter always
// behaves as if a0 = 1. New coefficients are staged by SetCoefficients and
// taken over, with cleared histories, at the start of the next ProcessMono or
// ProcessMonoInPlace. An allocation failure sets constructionError; both
// processing calls then return 0 and write nothing. Allocates only while
// staging and taking over coefficients.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/audio_module.h"
#include "effectlib/kzorvosurr/post/sample_arrays.h"

class IirFilter : public AudioModule {
 public:
  static constexpr int32_t CoefficientsChanged = 1 << 0;  // dirtyFlags bit

  IirFilter();
  ~IirFilter() override;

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

  // Prepared coefficients: Length taps followed by Length history samples.
  float* denominatorTaps = nullptr;
  float* numeratorTaps = nullptr;
  int32_t denominatorLength = 0;
  int32_t numeratorLength = 0;
  float* stagedDenominator = nullptr;
  float* stagedNumerator = nullptr;
  int32_t stagedDenominatorLength = 0;
  int32_t stagedNumeratorLength = 0;
  int32_t numeratorPosition = 0;
  int32_t denominatorPosition = 0;
  float* numeratorHistory = nullptr;
  float* denominatorHistory = nullptr;

 private:
  bool Stage(const float* taps, int32_t length, float*& staged, int32_t& stagedLength);
  bool Prepare(const float* staged, int32_t length, float*& taps, float*& history);
  float Step(float x);
};
