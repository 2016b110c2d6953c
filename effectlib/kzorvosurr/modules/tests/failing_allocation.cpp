#include "effectlib/kzorvosurr/modules/tests/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace failing_allocation {
namespace {

int64_t allowed = -1;
int64_t largest = INT64_MAX;
int64_t count = 0;
int64_t refusals = 0;

}  // namespace

void FailAfter(int64_t successes) { allowed = successes; }
void RefuseAbove(int64_t bytes) { largest = bytes; }
void Reset() {
  allowed = -1;
  largest = INT64_MAX;
}
int64_t Count() { return count; }
int64_t Refusals() { return refusals; }

namespace {

bool Permitted(std::size_t bytes) {
  ++count;
  if (allowed == 0 || bytes > static_cast<uint64_t>(largest)) {
    ++refusals;
    return false;
  }
  if (allowed > 0) --allowed;
  return true;
}

}  // namespace
}  // namespace failing_allocation

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  if (!failing_allocation::Permitted(bytes)) return nullptr;
  return std::malloc(bytes == 0 ? 1 : bytes);
}

// Objects come from the ordinary operator new, so that the ordinary delete
// (the sanitizer's in that build) releases them.
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  if (!failing_allocation::Permitted(bytes)) return nullptr;
  try {
    return ::operator new(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

// Every array allocation goes through malloc, so that both forms of new[]
// pair with the delete[] above.
void* operator new[](std::size_t bytes) {
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
