// Lets a test make the modules' non-throwing array allocations fail. The
// test binary replaces the global `new (std::nothrow) T[]`; by default it
// allocates as usual.
#pragma once

#include <cstdint>

namespace failing_allocation {

// The next `successes` array allocations succeed, every later one fails,
// until Reset. Returns the number of array allocations made so far.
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
