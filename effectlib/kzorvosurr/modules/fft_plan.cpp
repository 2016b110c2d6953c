#include "effectlib/kzorvosurr/modules/fft_plan.h"

#include <cstddef>
#include <cstring>

int32_t FftPlan::Update() {
  if ((dirtyFlags & 1) != 0) {
    // Each part is made and freed on its own: a plan whose record could not
    // be made may still hold its work block, and the other way round.
    record.reset();
    workRe.reset();
    workIm = nullptr;
    FftPlanRecord* made = nullptr;
    ComplexFftCreate(&made, order, FftScaleNone, 0);
    record.reset(made);
    workRe.reset(AlignedAllocFloats(2 * size));
    workIm = workRe != nullptr ? workRe.get() + size : nullptr;
  }
  dirtyFlags = 0;
  return 0;
}

int32_t FftPlan::Prepare() {
  if (record == nullptr || workRe == nullptr) dirtyFlags |= 1;
  Update();
  return record != nullptr && workRe != nullptr ? 0 : -1;
}

int32_t FftPlan::Transform(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                           int32_t n) {
  Update();
  if (record == nullptr || workRe == nullptr) return 0;
  if (ComplexFftForward(srcRe, srcIm, workRe.get(), workIm, record.get(), nullptr) < 0) return 0;
  const size_t bytes = sizeof(float) * static_cast<size_t>(size);
  std::memcpy(dstRe, workRe.get(), bytes);
  std::memcpy(dstIm, workIm, bytes);
  return n;
}

int32_t FftPlan::UpdateTree() { return Update(); }
