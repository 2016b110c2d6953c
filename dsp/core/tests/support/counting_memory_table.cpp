/*
 * Wraps malloc and free with shared counters and two refusal rules, and exposes them through the
 * allocator table. The calloc and realloc entries go straight to the C library, uncounted and
 * never refused here.
 */
#include "dsp/core/tests/support/counting_memory_table.h"

#include <cstdlib>

#include "dsp/core/aligned_alloc.h"

namespace memory_probe {
namespace {

Counters counters;
uint64_t refuseAbove = UINT64_MAX;
int64_t allowed = -1;

void* Allocate(size_t bytes) {
  ++counters.allocations;
  counters.lastRequest = bytes;
  void* block = nullptr;
  if (bytes <= refuseAbove && allowed != 0) block = std::malloc(bytes);
  // FailAfter(2) counts 2, 1, 0 and then sticks at 0, refusing; -1 is never touched. A request
  // refused for its size still uses up one call.
  if (allowed > 0) --allowed;
  counters.lastBlock = block;
  return block;
}

void Release(void* block) {
  ++counters.releases;
  counters.lastReleased = block;
  std::free(block);
}

}  // namespace

const Counters& Get() { return counters; }

void Reset() {
  counters = Counters{};
  refuseAbove = UINT64_MAX;
  allowed = -1;
}

void RefuseAbove(uint64_t bytes) { refuseAbove = bytes; }

void FailAfter(int64_t n) { allowed = n; }

}  // namespace memory_probe

const MemoryFunctions MemoryFunctionTable = {memory_probe::Allocate, std::calloc, std::realloc,
                                             memory_probe::Release, 1};
