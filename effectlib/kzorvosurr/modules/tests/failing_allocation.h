// Lets a test make the modules' non-throwing allocations fail. The test
// binary replaces the global `new (std::nothrow) T[]` and
// `new (std::nothrow) T`; by default they allocate as usual.
#pragma once

#include <cstdint>

namespace failing_allocation {

// The next `successes` non-throwing allocations (arrays and objects alike)
// succeed, every later one fails, until Reset.
void FailAfter(int64_t successes);
// Requests of more than `bytes` fail, until Reset.
void RefuseAbove(int64_t bytes);
void Reset();
// Non-throwing allocations asked for, and those refused, since the start.
int64_t Count();
int64_t Refusals();

class Scope {
 public:
  explicit Scope(int64_t successes, int64_t largestBytes = INT64_MAX) {
    FailAfter(successes);
    RefuseAbove(largestBytes);
  }
  ~Scope() { Reset(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

}  // namespace failing_allocation
