// The transform sizes of one owner: a forward complex FFT for each of the 13
// sizes 8, 16, ..., 32768, each plan made at its size's first use (or by
// PreparePlan, ahead of it) and kept.
//
// Sizes are searched in list order; a size found beyond the fifth place moves
// to the front (with its plan), so the sizes in use stay at the head. The
// front offers only the unscaled forward transform: the inverse of a spectrum
// is the forward transform with the real and imaginary arrays exchanged in
// the call, divided by the size.
#pragma once

#include <cstdint>
#include <memory>

#include "effectlib/kzorvosurr/modules/fft_module.h"
#include "effectlib/kzorvosurr/modules/fft_plan.h"

inline constexpr int32_t FftCacheSizes = 13;

class FftCache : public FftModule {
 public:
  FftCache();
  // Counts useCount down. Nothing shares a cache, so the count reaches 0
  // and the plans go with it.
  ~FftCache() override;

  // Both return 0; Update leaves dirtyFlags alone.
  int32_t Update() override;
  int32_t UpdateTree() override;

  // Find or make the plan of n points, as Transform does, then return 0
  // without touching any data.
  int32_t NullTransform(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                        int32_t n) override;
  int32_t NullTransformInPlace(float* re, float* im, int32_t n) override;
  // The plan's transform for one of the 13 sizes. Returns 0 with the arrays
  // untouched for any other n, or when the plan cannot be made (a failed
  // plan allocation also sets constructionError, and a later call tries
  // again).
  int32_t Transform(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                    int32_t n) override;
  // Finds or makes the plan of n points as Transform does, and makes its
  // record and work block, so that no transform of n allocates. 0, or -1
  // for a size not served or when memory is short (a later call tries
  // again).
  int32_t PreparePlan(int32_t n);

  std::unique_ptr<FftPlan> plans[FftCacheSizes];  // plans[i] serves sizes[i]
  int32_t useCount = 1;
  int32_t sizes[FftCacheSizes];  // search order; reordered only together with plans

 private:
  FftPlan* FindPlan(int32_t n);
};
