#include "effectlib/kzorvosurr/platform/critical_section.h"

#include <atomic>

namespace {

std::atomic<int32_t> failuresToGive{0};

// Takes one failure from the seam's count, if any is left.
bool TakeFailure() {
  int32_t left = failuresToGive.load();
  while (left > 0) {
    if (failuresToGive.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}

}  // namespace

bool CriticalSection::Initialize() {
  if (section_) return true;
  if (TakeFailure()) return false;
  section_.emplace();
  return true;
}

void FailCriticalSectionInitializations(int32_t count) {
  failuresToGive.store(count);
}
