// The real transforms' fronts, written once over a column's traits C and a
// half-spectrum layout, and instantiated by each column's file. Beyond the
// plan traits (real_fft_plan_body.h) C provides:
//   kColumn                   its dispatch column, whose rows 17 to 32 hold
//                             the small kernels of the public layout
//   NyquistSecondKernels      the small kernels of HalfSpectrumNyquistSecond
//   ForwardComplex(plan, src, dst, h, work)
//   InverseComplex(plan, data, h, work)
//                             the 2^h-point complex part with the plan's
//                             scaling; src may be dst
//   RealSplitForward, RealMergeInverse
#pragma once

#include <xmmintrin.h>

#include <cstdint>

#include "dsp/core/aligned_alloc.h"
#include "dsp/core/dispatch_rows.h"
#include "dsp/core/fft_align.h"
#include "dsp/core/fft_plan_record.h"
#include "dsp/dsp.h"
#include "dsp/realfft_fir/real_fft_kernels.h"

namespace {

enum class HalfSpectrum { NyquistLast, NyquistSecond };

// The plan's work buffer for one call: the caller's from its first 32-byte
// boundary, or a block allocated for the call and released with it. Null
// when the plan needs none.
class TransformWork {
 public:
  TransformWork() = default;
  TransformWork(const TransformWork&) = delete;
  TransformWork& operator=(const TransformWork&) = delete;
  ~TransformWork() {
    if (allocated_) column0::AlignedFree(buffer_);
  }

  int32_t Acquire(const FftPlanRecord* plan, uint8_t* caller) {
    if (plan->workBytes <= 0) return StatusOk;
    if (caller != nullptr) {
      buffer_ = reinterpret_cast<float*>(AlignUp32(caller));
      return StatusOk;
    }
    buffer_ = static_cast<float*>(AlignedAlloc(plan->workBytes));
    if (buffer_ == nullptr) return ErrNoMemory;
    allocated_ = true;
    return StatusOk;
  }
  float* Buffer() const { return buffer_; }

 private:
  float* buffer_ = nullptr;
  bool allocated_ = false;
};

inline int32_t CheckRealTransform(const float* src, const float* dst, const FftPlanRecord* plan) {
  if (plan == nullptr) return ErrNullPointer;
  if (plan->id != FftPlanIdReal) return ErrTagMismatch;
  if (src == nullptr || dst == nullptr) return ErrNullPointer;
  return StatusOk;
}

// Runs the small kernel of the plan's order, scaled when the direction is.
template <typename C, HalfSpectrum Layout>
void RunSmallKernel(bool inverse, const float* src, float* dst, const FftPlanRecord* plan) {
  const int32_t order = plan->order;
  const bool scaled = (inverse ? plan->scaleInverse : plan->scaleForward) != 0;
  if constexpr (Layout == HalfSpectrum::NyquistSecond) {
    const RealFftKernelTable& t = *C::NyquistSecondKernels;
    if (scaled) {
      (inverse ? t.inverseScaled : t.forwardScaled)[order](src, dst, plan->scaleFactor);
    } else {
      (inverse ? t.inverse : t.forward)[order](src, dst);
    }
  } else {
    const int32_t family = inverse ? RowRealInverseKernels : RowRealForwardKernels;
    const CpuVariantEntry entry = CpuVariantTable[SmallKernelRow(family, C::kColumn, scaled)][order];
    if (scaled) {
      reinterpret_cast<RealFftKernelScaled>(entry)(src, dst, plan->scaleFactor);
    } else {
      reinterpret_cast<RealFftKernel>(entry)(src, dst);
    }
  }
}

// In place, HalfSpectrumNyquistSecond to HalfSpectrumNyquistLast: R(N/2)
// moves from element 1 to the end. Four floats per step where they fit; each
// step loads before it stores, and no store reaches a float still to be read.
inline void MoveNyquistLast(float* data, int32_t n) {
  const float nyquist = data[1];
  int32_t i = 1;
  for (; i + 4 < n; i += 4) _mm_storeu_ps(data + i, _mm_loadu_ps(data + i + 1));
  for (; i < n - 1; ++i) data[i] = data[i + 1];
  data[n - 1] = nyquist;
}

// The bins after bin 0 of HalfSpectrumNyquistLast, R1 to I(N/2-1), one place
// up into dst, from the top down so that src and dst may coincide. The
// caller reads src[0] and src[n - 1] first.
inline void ShiftBinsUp(const float* src, float* dst, int32_t n) {
  int32_t k = n - 2;
  for (; k >= 4; k -= 4) _mm_storeu_ps(dst + k - 2, _mm_loadu_ps(src + k - 3));
  for (; k >= 1; --k) dst[k + 1] = src[k];
}

template <typename C, HalfSpectrum Layout>
int32_t RealForward(const float* src, float* dst, const FftPlanRecord* plan, uint8_t* work) {
  int32_t status = CheckRealTransform(src, dst, plan);
  if (status != StatusOk) return status;
  const int32_t order = plan->order;
  const int32_t n = int32_t{1} << order;
  if (order <= kLargestSmallOrder) {
    RunSmallKernel<C, Layout>(false, src, dst, plan);
    if (Layout == HalfSpectrum::NyquistLast && n >= 4) MoveNyquistLast(dst, n);
    return StatusOk;
  }
  TransformWork buffer;
  if ((status = buffer.Acquire(plan, work)) != StatusOk) return status;

  // The samples as n/2 complex values x[2j] + i x[2j+1].
  C::ForwardComplex(plan, src, dst, order - 1, buffer.Buffer());
  const float a = dst[0], b = dst[1];
  dst[0] = a + b, dst[1] = a - b;
  C::RealSplitForward(dst, n / 2, plan->splitTwiddles);
  if (Layout == HalfSpectrum::NyquistLast) MoveNyquistLast(dst, n);
  return StatusOk;
}

template <typename C, HalfSpectrum Layout>
int32_t RealInverse(const float* src, float* dst, const FftPlanRecord* plan, uint8_t* work) {
  int32_t status = CheckRealTransform(src, dst, plan);
  if (status != StatusOk) return status;
  const int32_t order = plan->order;
  const int32_t n = int32_t{1} << order;
  // Bins 0 and N/2, read before anything is stored: src may be dst.
  const float r0 = src[0];
  const float nyquist = n == 1 ? 0.0f : src[Layout == HalfSpectrum::NyquistLast ? n - 1 : 1];
  if (order <= kLargestSmallOrder) {
    if (Layout == HalfSpectrum::NyquistLast) {
      if (n >= 2) {
        ShiftBinsUp(src, dst, n);
        dst[1] = nyquist;
      }
      dst[0] = r0;
      src = dst;
    }
    RunSmallKernel<C, Layout>(true, src, dst, plan);
    return StatusOk;
  }
  TransformWork buffer;
  if ((status = buffer.Acquire(plan, work)) != StatusOk) return status;

  if (Layout == HalfSpectrum::NyquistLast) {
    ShiftBinsUp(src, dst, n);
    src = dst;
  }
  dst[0] = nyquist + r0, dst[1] = r0 - nyquist;
  C::RealMergeInverse(src, dst, n / 2, plan->mergeTwiddles);
  C::InverseComplex(plan, dst, order - 1, buffer.Buffer());
  return StatusOk;
}

}  // namespace
