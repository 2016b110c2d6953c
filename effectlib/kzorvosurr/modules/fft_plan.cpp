#include "effectlib/kzorvosurr/modules/fft_plan.h"

#include <cstddef>
#include <cstring>

FftPlan::~FftPlan() { ReleasePlan(); }

// Each resource is freed on its own: a plan whose record could not be made
// may still hold its work block, and the other way round.
void FftPlan::ReleasePlan() {
  if (record != nullptr) ComplexFftDestroy(record);
  AlignedFree(workRe);
  record = nullptr;
  workRe = nullptr;
  workIm = nullptr;
}

int32_t FftPlan::Update() {
  if ((dirtyFlags & 1) != 0) {
    ReleasePlan();
    ComplexFftCreate(&record, order, FftScaleNone, 0);
    workRe = AlignedAllocFloats(2 * size);
    workIm = workRe != nullptr ? workRe + size : nullptr;
  }
  dirtyFlags = 0;
  return 0;
}

int32_t FftPlan::Transform(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm,
                           int32_t n) {
  Update();
  if (record == nullptr || workRe == nullptr) return 0;
  if (ComplexFftForward(srcRe, srcIm, workRe, workIm, record, nullptr) < 0) return 0;
  const size_t bytes = sizeof(float) * static_cast<size_t>(size);
  std::memcpy(dstRe, workRe, bytes);
  std::memcpy(dstIm, workIm, bytes);
  return n;
}

int32_t FftPlan::UpdateTree() { return Update(); }
