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

  const int32_t count = 1000;
  float* block = AlignedAllocFloats(count);
  Report("AlignedAllocFloats(1000)", block != nullptr, 0);
  if (block == nullptr) return 1;
  for (int32_t i = 0; i < count; ++i) block[i] = 1.0f;

  const int32_t zeroStatus = ZeroFloats(block, count);
  bool zeroed = zeroStatus == StatusOk;
  for (int32_t i = 0; i < count; ++i) zeroed = zeroed && block[i] == 0.0f;
  Report("ZeroFloats(block, 1000)", zeroed, zeroStatus);

  const int32_t nullStatus = ZeroFloats(nullptr, count);
  Report("ZeroFloats(null) refused", nullStatus == ErrNullPointer, nullStatus);

  AlignedFree(block);
  return failures == 0 ? 0 : 1;
}
