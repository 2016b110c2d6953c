#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#ifdef _WIN32
#include <malloc.h>
#endif

// Where the C allocators are seen: by a hook of the allocator of
// AddressSanitizer or ThreadSanitizer, by replacing glibc's, or not at all.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SEAM_SANITIZER_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SEAM_SANITIZER_HOOK 1
#endif
#endif
#if !defined(SEAM_SANITIZER_HOOK) && defined(__GLIBC__)
#define SEAM_REPLACES_GLIBC 1
#endif

namespace allocation_seam {
namespace {

#if defined(SEAM_SANITIZER_HOOK) || defined(SEAM_REPLACES_GLIBC)
constexpr bool kCountsC = true;
#else
constexpr bool kCountsC = false;
#endif

// Constant-initialised, so that allocations made before any constructor
// runs are counted too.
std::atomic<int64_t> requests{0};
std::atomic<int64_t> refusals{0};
std::atomic<int64_t> allowed{-1};  // -1: no rule
std::atomic<int64_t> failuresLeft{0};
std::atomic<int64_t> largest{INT64_MAX};

void Seen() { requests.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

int64_t Count() { return requests.load(std::memory_order_relaxed); }
int64_t Refusals() { return refusals.load(std::memory_order_relaxed); }
bool CountsCAllocations() { return kCountsC; }

void FailAfter(int64_t successes, int64_t failures) {
  allowed = successes;
  failuresLeft = failures;
}

void RefuseAbove(int64_t bytes) { largest = bytes; }

void Reset() {
  allowed = -1;
  failuresLeft = 0;
  largest = INT64_MAX;
}

namespace {

bool Refused(std::size_t bytes) {
  if (bytes > static_cast<uint64_t>(largest.load())) return true;
  if (allowed > 0) {
    --allowed;
    return false;
  }
  if (allowed == 0 && failuresLeft > 0) {
    --failuresLeft;
    return true;
  }
  return false;
}

// A request of operator new: counted here only when the C allocator under
// it is not.
void OperatorNewSeen() {
  if (!kCountsC) Seen();
}

// The non-throwing forms answer null for a refused request, which is counted
// here as the C allocator never sees it.
bool Permitted(std::size_t bytes) {
  if (!Refused(bytes)) return true;
  Seen();
  refusals.fetch_add(1, std::memory_order_relaxed);
  return false;
}

void* Allocate(std::size_t bytes) {
  OperatorNewSeen();
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void* AllocateAligned(std::size_t bytes, std::align_val_t alignment) {
  OperatorNewSeen();
  const std::size_t a = static_cast<std::size_t>(alignment);
#ifdef _WIN32
  // The Windows C library has no aligned_alloc; its own aligned blocks go
  // back through _aligned_free (FreeAligned).
  return _aligned_malloc(bytes == 0 ? 1 : bytes, a);
#else
  // aligned_alloc takes sizes in whole multiples of the alignment.
  const std::size_t rounded = bytes == 0 ? a : (bytes + a - 1) / a * a;
  return std::aligned_alloc(a, rounded);
#endif
}

void FreeAligned(void* block) {
#ifdef _WIN32
  _aligned_free(block);
#else
  std::free(block);
#endif
}

void* OrThrow(void* block) {
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace
}  // namespace allocation_seam

using allocation_seam::Allocate;
using allocation_seam::AllocateAligned;
using allocation_seam::FreeAligned;
using allocation_seam::OrThrow;
using allocation_seam::Permitted;

void* operator new(std::size_t bytes) { return OrThrow(Allocate(bytes)); }
void* operator new[](std::size_t bytes) { return OrThrow(Allocate(bytes)); }
void* operator new(std::size_t bytes, std::align_val_t a) { return OrThrow(AllocateAligned(bytes, a)); }
void* operator new[](std::size_t bytes, std::align_val_t a) { return OrThrow(AllocateAligned(bytes, a)); }

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  return Permitted(bytes) ? Allocate(bytes) : nullptr;
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  return Permitted(bytes) ? Allocate(bytes) : nullptr;
}
void* operator new(std::size_t bytes, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Permitted(bytes) ? AllocateAligned(bytes, a) : nullptr;
}
void* operator new[](std::size_t bytes, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Permitted(bytes) ? AllocateAligned(bytes, a) : nullptr;
}

// Every block above comes from the C allocator, so every form of delete is
// free, or FreeAligned for the aligned forms.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { FreeAligned(block); }
void operator delete[](void* block, std::align_val_t) noexcept { FreeAligned(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { FreeAligned(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { FreeAligned(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(block); }

#if defined(SEAM_SANITIZER_HOOK)

// The sanitizer's allocator serves every C and C++ allocation of the program
// and reports each one here.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, std::size_t), void (*freeHook)(const volatile void*));

namespace {

void AllocationHook(const volatile void*, std::size_t) { allocation_seam::Seen(); }
void ReleaseHook(const volatile void*) {}

[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(AllocationHook, ReleaseHook);

}  // namespace

#elif defined(SEAM_REPLACES_GLIBC)

// glibc lets a program replace its allocator by defining these functions;
// each one counts and hands the request to glibc's own implementation, so
// blocks from either side are the same kind and free takes them all.
extern "C" {

void* __libc_malloc(std::size_t bytes);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t bytes);
void __libc_free(void* block);
void* __libc_memalign(std::size_t alignment, std::size_t bytes);
void* __libc_valloc(std::size_t bytes);
void* __libc_pvalloc(std::size_t bytes);

void* malloc(std::size_t bytes) noexcept {
  allocation_seam::Seen();
  return __libc_malloc(bytes);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  allocation_seam::Seen();
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t bytes) noexcept {
  allocation_seam::Seen();
  return __libc_realloc(block, bytes);
}

void free(void* block) noexcept { __libc_free(block); }

void* memalign(std::size_t alignment, std::size_t bytes) noexcept {
  allocation_seam::Seen();
  return __libc_memalign(alignment, bytes);
}

void* aligned_alloc(std::size_t alignment, std::size_t bytes) noexcept {
  allocation_seam::Seen();
  return __libc_memalign(alignment, bytes);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t bytes) noexcept {
  if (alignment == 0 || alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) {
    return EINVAL;
  }
  allocation_seam::Seen();
  void* block = __libc_memalign(alignment, bytes);
  if (block == nullptr) return ENOMEM;
  *out = block;
  return 0;
}

void* valloc(std::size_t bytes) noexcept {
  allocation_seam::Seen();
  return __libc_valloc(bytes);
}

void* pvalloc(std::size_t bytes) noexcept {
  allocation_seam::Seen();
  return __libc_pvalloc(bytes);
}

}  // extern "C"

#endif
