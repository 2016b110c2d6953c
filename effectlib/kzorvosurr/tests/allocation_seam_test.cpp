/*
 * Checks the allocation counter that other tests lean on, both as a count of requests and as a way
 * to make them fail. A table of small lambdas, one per way of asking for memory, is run through
 * AllocationsDuring and must count once each, while releases must count nothing. The last test
 * opens Scope objects, which refuse non-throwing requests by position or by size until they go out
 * of scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"

namespace {

// Blocks escape through here, so that no allocation is optimised away.
void* volatile sink = nullptr;

// An alignment of 64 is above what plain operator new promises on common platforms, so allocating
// a Wide selects the overloads that take an alignment.
struct alignas(64) Wide {
  float v[16];
};

struct Form {
  const char* name;
  // Marks requests made through the C library, which the seam does not count on every build.
  bool cAllocator;
  std::function<void()> allocate;
};

// One request of each form, and its release, which is no request.
std::vector<Form> Forms() {
  return {
      {"std::vector", false, [] { std::vector<float> v(16); sink = v.data(); }},
      {"new", false, [] { float* p = new float(1.0f); sink = p; delete p; }},
      {"new[]", false, [] { float* p = new float[8]; sink = p; delete[] p; }},
      {"nothrow new", false, [] { float* p = new (std::nothrow) float; sink = p; delete p; }},
      {"nothrow new[]", false, [] { float* p = new (std::nothrow) float[8]; sink = p; delete[] p; }},
      {"aligned new", false, [] { Wide* p = new Wide; sink = p; delete p; }},
      {"aligned new[]", false, [] { Wide* p = new Wide[2]; sink = p; delete[] p; }},
      {"aligned nothrow new", false, [] { Wide* p = new (std::nothrow) Wide; sink = p; delete p; }},
      {"aligned nothrow new[]", false, [] { Wide* p = new (std::nothrow) Wide[2]; sink = p; delete[] p; }},
      {"malloc", true, [] { void* p = std::malloc(24); sink = p; std::free(p); }},
      {"calloc", true, [] { void* p = std::calloc(3, 8); sink = p; std::free(p); }},
      {"realloc", true, [] { void* p = std::realloc(nullptr, 40); sink = p; std::free(p); }},
#ifndef _WIN32
      // Not in the Windows C library.
      {"aligned_alloc", true, [] { void* p = std::aligned_alloc(64, 128); sink = p; std::free(p); }},
      {"posix_memalign", true, [] {
         // The alignment of 32 is a power of two and a multiple of the pointer size, as
         // posix_memalign requires.
         void* p = nullptr;
         if (posix_memalign(&p, 32, 96) == 0) sink = p;
         std::free(p);
       }},
#endif
  };
}

TEST(AllocationSeam, CountsEveryFormOnce) {
  for (const Form& form : Forms()) {
    const int64_t counted = allocation_seam::AllocationsDuring(form.allocate);
    // Zero is expected only for a C library form where CountsCAllocations() is false; operator new
    // forms must count everywhere.
    const int64_t expect = form.cAllocator && !allocation_seam::CountsCAllocations() ? 0 : 1;
    EXPECT_EQ(counted, expect) << form.name;
  }
}

TEST(AllocationSeam, ReleasingCountsNothing) {
  // Both blocks are made before the measured call, so only their release falls inside it.
  float* p = new float[4];
  void* q = std::malloc(8);
  sink = p;
  sink = q;
  EXPECT_EQ(allocation_seam::AllocationsDuring([&] {
              delete[] p;
              std::free(q);
            }),
            0);
}

// Only the non-throwing forms are refused, and a refusal counts as a request.
TEST(AllocationSeam, RefusesNonThrowingRequestsOnDemand) {
  const int64_t refusedBefore = allocation_seam::Refusals();
  {
    // One request passes, there is no size limit, and then two are refused: first succeeds, second
    // and third are null, and fourth succeeds again.
    allocation_seam::Scope scope(1, INT64_MAX, 2);
    float* first = new (std::nothrow) float[4];
    float* second = new (std::nothrow) float[4];
    Wide* third = new (std::nothrow) Wide;
    float* fourth = new (std::nothrow) float[4];
    float* throwing = new float[4];
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(third, nullptr);
    EXPECT_NE(fourth, nullptr) << "the failures ran out";
    EXPECT_NE(throwing, nullptr);
    delete[] first;
    delete[] fourth;
    delete[] throwing;
  }
  // Refusals() is a running total, so only the difference belongs to this test.
  EXPECT_EQ(allocation_seam::Refusals() - refusedBefore, 2);
  EXPECT_EQ(allocation_seam::AllocationsDuring([] {
              allocation_seam::Scope none(0);
              sink = new (std::nothrow) float;
            }),
            1);
  EXPECT_EQ(sink, nullptr);

  // Here only size decides, with a limit of 64 bytes inclusive: 16 floats take exactly 64 and
  // pass, 17 take 68 and are refused.
  allocation_seam::Scope large(INT64_MAX, 64);
  float* small = new (std::nothrow) float[16];
  float* big = new (std::nothrow) float[17];
  EXPECT_NE(small, nullptr);
  EXPECT_EQ(big, nullptr);
  delete[] small;
}

}  // namespace
