#include "dsp/core/aligned_alloc.h"

namespace {

// The raw request carries 40 bytes more than the user block: up to 31 of head
// slack to reach the boundary plus the 8-byte back pointer, so the user block
// always ends inside the raw block.
constexpr int64_t kOverhead = 40;

void* AlignRawBlock(void* raw) {
  if (raw == nullptr) return nullptr;
  const uintptr_t user = (reinterpret_cast<uintptr_t>(raw) + 39) & ~uintptr_t{31};
  reinterpret_cast<void**>(user)[-1] = raw;
  return reinterpret_cast<void*>(user);
}

}  // namespace

void* AlignedAlloc(int32_t byteCount) {
  if (byteCount <= 0) return nullptr;
  const int64_t request = int64_t{byteCount} + kOverhead;
  return AlignRawBlock(MemoryFunctionTable.allocate(static_cast<size_t>(request)));
}

namespace column0 {

float* AlignedAllocFloats(int32_t count) {
  if (count <= 0) return nullptr;
  const int64_t request = 4 * int64_t{count} + kOverhead;
  return static_cast<float*>(
      AlignRawBlock(MemoryFunctionTable.allocate(static_cast<size_t>(request))));
}

void AlignedFree(void* block) {
  if (block == nullptr) return;
  MemoryFunctionTable.release(static_cast<void**>(block)[-1]);
}

}  // namespace column0
