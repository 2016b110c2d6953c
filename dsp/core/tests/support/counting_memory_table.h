// The allocator table that test builds link in place of the real one: it
// counts requests and releases, and can refuse requests on demand.
#pragma once

#include <cstdint>

namespace memory_probe {

struct Counters {
  int64_t allocations = 0;   // calls of the allocate entry, refused ones included
  int64_t releases = 0;      // calls of the release entry
  uint64_t lastRequest = 0;  // bytes of the latest allocate call
  void* lastBlock = nullptr; // what the latest allocate call returned
  void* lastReleased = nullptr;
};

const Counters& Get();

// Clears the counters and the refusal rules.
void Reset();

// Requests above this many bytes are recorded and answered with null.
void RefuseAbove(uint64_t bytes);

// The next n allocate calls succeed and every later one fails; -1 lifts it.
void FailAfter(int64_t n);

// Counts and refusal rules for the life of a test scope.
class Scope {
 public:
  Scope() { Reset(); }
  ~Scope() { Reset(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

}  // namespace memory_probe
