// Where the post-processing modules take their sample arrays from. Modules
// use the standard allocator; a test hands a module its own allocator to
// reach the module's allocation-failure paths.
#pragma once

#include <cstdint>

class SampleAllocator {
 public:
  virtual ~SampleAllocator() = default;
  // count uninitialised floats, or null when the request cannot be met
  // (count below 1 included). Blocks go back through Release of the same
  // allocator.
  virtual float* Allocate(int64_t count);
  // Null is accepted.
  virtual void Release(float* block);
};

// The allocator of the standard library's nothrow new; shared, stateless.
SampleAllocator& StandardSampleAllocator();
