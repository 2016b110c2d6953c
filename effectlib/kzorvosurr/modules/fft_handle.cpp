/*
 * Owns one FftCache and forwards transform calls to it, testing module_ first because the
 * constructor's allocation can leave it null.
 */
#include "effectlib/kzorvosurr/modules/fft_handle.h"

#include <new>

FftHandle::FftHandle() { module_.reset(new (std::nothrow) FftCache); }

int32_t FftHandle::NullTransform(const float* srcRe, const float* srcIm, float* dstRe,
                                 float* dstIm, int32_t n) {
  return module_ ? Get()->NullTransform(srcRe, srcIm, dstRe, dstIm, n) : 0;
}

int32_t FftHandle::NullTransformInPlace(float* re, float* im, int32_t n) {
  return module_ ? Get()->NullTransformInPlace(re, im, n) : 0;
}

int32_t FftHandle::Transform(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                             int32_t n) {
  return module_ ? Get()->Transform(srcRe, srcIm, dstRe, dstIm, n) : 0;
}

// An empty handle gives -1 here, since 0 is PreparePlan's success, whereas 0 from a transform
// means nothing was done.
int32_t FftHandle::PreparePlan(int32_t n) { return module_ ? Get()->PreparePlan(n) : -1; }
