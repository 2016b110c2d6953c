#include "effectlib/kzorvosurr/modules/fft_plan.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

bool Overlap(const float* a, const float* b, size_t count) {
  const uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
  const uintptr_t bytes = sizeof(float) * count;
  return x < y + bytes && y < x + bytes;
}

// What the library transforms into directly: each destination array is its
// own source array or overlaps neither source array.
bool LibraryTakes(const float* srcRe, const float* srcIm, const float* dstRe, const float* dstIm,
                  size_t count) {
  const auto fits = [count](const float* d, const float* own, const float* other) {
    return (d == own || !Overlap(d, own, count)) && !Overlap(d, other, count);
  };
  return fits(dstRe, srcRe, srcIm) && fits(dstIm, srcIm, srcRe) && !Overlap(dstRe, dstIm, count);
}

}  // namespace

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
  const size_t count = static_cast<size_t>(size);
  // Straight into the destination when the library can write there: the
  // work block and its two copies are for destinations that overlap the
  // source some other way.
  if (LibraryTakes(srcRe, srcIm, dstRe, dstIm, count)) {
    return ComplexFftForward(srcRe, srcIm, dstRe, dstIm, record.get(), nullptr) < 0 ? 0 : n;
  }
  if (ComplexFftForward(srcRe, srcIm, workRe.get(), workIm, record.get(), nullptr) < 0) return 0;
  std::memcpy(dstRe, workRe.get(), sizeof(float) * count);
  std::memcpy(dstIm, workIm, sizeof(float) * count);
  return n;
}

int32_t FftPlan::UpdateTree() { return Update(); }
