// The operations shared by the transform cache and its plans: the module
// interface with three transform operations after it. The module's own
// processing calls are not offered (they return 0); ProcessMono is the
// in-place transform.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/audio_module.h"

class FftModule : public AudioModule {
 public:
  // Transform(re, im, re, im, n).
  int32_t ProcessMono(float* re, float* im, int32_t n) override;
  int32_t ProcessMonoInPlace(float* a, float* b, int32_t n) override;
  int32_t Process(ChannelArray in, ChannelArray out, int32_t n) override;
  int32_t ProcessInPlace(ChannelArray buf, int32_t n) override;

  // Return 0 and touch no data.
  virtual int32_t NullTransform(const float* srcRe, const float* srcIm, float* dstRe,
                                float* dstIm, int32_t n);
  virtual int32_t NullTransformInPlace(float* re, float* im, int32_t n);
  // Unscaled forward FFT of n points, X[k] = sum over j of
  // x[j] exp(-2 pi i j k / N), from the source into the destination arrays,
  // which may be the source arrays; returns n, or 0 with nothing written.
  virtual int32_t Transform(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                            int32_t n) = 0;
};
