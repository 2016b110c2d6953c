// The handle through which a convolver owns its transform cache. It makes
// the FftCache itself; when that allocation fails it stays empty and answers
// as an empty handle: every transform returns 0 and touches nothing.
//
// Convolvers transform through ProcessMono(re, im, n): the unscaled forward
// FFT in place; ProcessMono(im, re, n) followed by a division by n is the
// inverse.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/fft_cache.h"
#include "effectlib/kzorvosurr/modules/module_handle.h"

class FftHandle : public ModuleHandleBase {
 public:
  FftHandle();

  // The cache's operations of the same names; an empty handle returns 0.
  virtual int32_t NullTransform(const float* srcRe, const float* srcIm, float* dstRe,
                                float* dstIm, int32_t n);
  virtual int32_t NullTransformInPlace(float* re, float* im, int32_t n);
  virtual int32_t Transform(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                            int32_t n);

  // The cache's PreparePlan; -1 when the handle is empty.
  int32_t PreparePlan(int32_t n);

  // The cache this handle made; null when the handle is empty.
  FftCache* Get() const { return static_cast<FftCache*>(module_.get()); }
};
