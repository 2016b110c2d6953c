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

#ifdef _WIN32

CriticalSection::~CriticalSection() {
  if (initialized_) DeleteCriticalSection(&section_);
}

bool CriticalSection::Initialize() {
  if (initialized_) return true;
  if (TakeFailure()) return false;
  // No spinning: the lock guards whole buffers of audio, not short steps.
  initialized_ = InitializeCriticalSectionAndSpinCount(&section_, 0) != 0;
  return initialized_;
}

#else

CriticalSection::~CriticalSection() = default;

bool CriticalSection::Initialize() {
  if (section_) return true;
  if (TakeFailure()) return false;
  section_.emplace();
  return true;
}

#endif

void FailCriticalSectionInitializations(int32_t count) {
  failuresToGive.store(count);
}
