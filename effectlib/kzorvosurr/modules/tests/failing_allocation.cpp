#include "effectlib/kzorvosurr/modules/tests/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace failing_allocation {
namespace {

int64_t allowed = -1;
int64_t count = 0;

}  // namespace

void FailAfter(int64_t successes) { allowed = successes; }
void Reset() { allowed = -1; }
int64_t Count() { return count; }

}  // namespace failing_allocation

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  using namespace failing_allocation;
  ++count;
  if (allowed == 0) return nullptr;
  if (allowed > 0) --allowed;
  return std::malloc(bytes == 0 ? 1 : bytes);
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
