// Runs a few operations of the primitives library through its public entry
// points and reports what each returned. Exits 1 when one of them fails.
#include <cstdio>

#include "dsp/dsp.h"

namespace {

int failures = 0;

void Report(const char* what, bool ok, int32_t status) {
  std::printf("%-40s %s (status %d)\n", what, ok ? "ok" : "FAILED", status);
  if (!ok) ++failures;
}

}  // namespace

int main() {
  std::printf("dispatch column %d\n", CpuVariantIndex);

  const int32_t count = 1024;
  float* block = AlignedAllocFloats(count);
  Report("AlignedAllocFloats(1024)", block != nullptr, 0);
  if (block == nullptr) return 1;
  for (int32_t i = 0; i < count; ++i) block[i] = 1.0f;

  const int32_t zeroStatus = ZeroFloats(block, count);
  bool zeroed = zeroStatus == StatusOk;
  for (int32_t i = 0; i < count; ++i) zeroed = zeroed && block[i] == 0.0f;
  Report("ZeroFloats(block, 1024)", zeroed, zeroStatus);

  const int32_t nullStatus = ZeroFloats(nullptr, count);
  Report("ZeroFloats(null) refused", nullStatus == ErrNullPointer, nullStatus);

  // The effect's transform: 512 points, unscaled, out of place. A unit
  // impulse has the value 1 in every bin.
  FftPlanRecord* plan = nullptr;
  const int32_t createStatus = ComplexFftCreate(&plan, 9, FftScaleNone, 0);
  Report("ComplexFftCreate(order 9)", createStatus == StatusOk, createStatus);
  if (createStatus == StatusOk) {
    float* re = block;
    float* im = block + 512;
    ZeroFloats(block, count);
    re[0] = 1.0f;
    const int32_t forwardStatus = ComplexFftForward(re, im, re, im, plan, nullptr);
    bool flat = forwardStatus == StatusOk;
    for (int32_t k = 0; k < 512; ++k) flat = flat && re[k] == 1.0f && im[k] == 0.0f;
    Report("ComplexFftForward(impulse, 512 points)", flat, forwardStatus);
    const int32_t destroyStatus = ComplexFftDestroy(plan);
    Report("ComplexFftDestroy", destroyStatus == StatusOk, destroyStatus);
  }

  AlignedFree(block);
  return failures == 0 ? 0 : 1;
}
