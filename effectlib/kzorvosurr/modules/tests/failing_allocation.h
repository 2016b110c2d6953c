// Lets a test make the modules' non-throwing allocations fail. The test
// binary replaces the global `new (std::nothrow) T[]` and
// `new (std::nothrow) T`; by default they allocate as usual.
#pragma once

#include <cstdint>

namespace failing_allocation {

// The next `successes` non-throwing allocations (arrays and objects alike)
// succeed, every later one fails, until Reset. Count returns the number of
// such allocations made so far.
void FailAfter(int64_t successes);
void Reset();
int64_t Count();

class Scope {
 public:
  explicit Scope(int64_t successes) { FailAfter(successes); }
  ~Scope() { Reset(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

}  // namespace failing_allocation
