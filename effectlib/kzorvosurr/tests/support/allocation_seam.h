// The test programs' view of memory: every allocation the process makes
// passes through this seam, so that a test can count what a call allocates
// and make the engine's allocations fail on demand. Every test program of
// the engine links it.
//
// Counted: every form of operator new and new[] (plain, non-throwing,
// aligned, aligned non-throwing) and the C allocators (malloc, calloc,
// realloc, aligned_alloc, posix_memalign, memalign, valloc, pvalloc). With
// glibc the seam replaces the C allocators in the test program and forwards
// them to glibc's own; under AddressSanitizer or ThreadSanitizer, whose
// allocator owns them, the sanitizer reports each allocation to the seam's
// hook instead. On any other platform only operator new is counted
// (CountsCAllocations() says which).
//
// Refusals: only the non-throwing forms of operator new fail on demand, as
// those are how the engine allocates; a refused request counts as one
// allocation.
#pragma once

#include <cstdint>

namespace allocation_seam {

// Allocation requests since the program started.
int64_t Count();
// Requests refused by the rules below since the program started.
int64_t Refusals();
// True when the C allocators are counted as well as operator new.
bool CountsCAllocations();

// The next `successes` non-throwing requests succeed, the `failures` after
// them fail (every later one, by default), and the rest succeed again, until
// Reset.
void FailAfter(int64_t successes, int64_t failures = INT64_MAX);
// Non-throwing requests of more than `bytes` fail, until Reset.
void RefuseAbove(int64_t bytes);
void Reset();

// Allocation requests made while `call` runs.
template <class Call>
int64_t AllocationsDuring(Call&& call) {
  const int64_t before = Count();
  call();
  return Count() - before;
}

// Refusal rules for the life of a scope.
class Scope {
 public:
  explicit Scope(int64_t successes, int64_t largestBytes = INT64_MAX,
                 int64_t failures = INT64_MAX) {
    FailAfter(successes, failures);
    RefuseAbove(largestBytes);
  }
  ~Scope() { Reset(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

}  // namespace allocation_seam
