/*
 * Checks who owns the two float arrays of a SplitComplexBuffer as it is built, released, viewed
 * and moved. isView separates the two states: 0 for a buffer with arrays of its own or none, 1 for
 * one that points into another's. The tests compare pointers and counts with the source, while
 * allocation_seam refuses or counts allocations. Each view is declared after its source, so it is
 * destroyed first.
 */
#include <gtest/gtest.h>

#include <utility>

#include "effectlib/kzorvosurr/modules/split_complex_buffer.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"

// Frees are checked by the sanitizer build: a leaked or doubly freed array
// fails these tests there.

namespace {

void ExpectEmpty(const SplitComplexBuffer& b) {
  EXPECT_EQ(b.re, nullptr);
  EXPECT_EQ(b.im, nullptr);
  EXPECT_EQ(b.n, 0);
  EXPECT_EQ(b.isView, 0);
}

TEST(SplitComplexBuffer, SizedConstructionOwnsTwoArrays) {
  SplitComplexBuffer b(16);
  EXPECT_EQ(b.n, 16);
  EXPECT_EQ(b.isView, 0);
  ASSERT_NE(b.re, nullptr);
  ASSERT_NE(b.im, nullptr);
  EXPECT_NE(b.re, b.im);
  for (int32_t i = 0; i < 16; ++i) b.re[i] = b.im[i] = float(i);
  b.Release();
  ExpectEmpty(b);
  b.Release();  // an empty buffer releases nothing
  ExpectEmpty(b);
}

TEST(SplitComplexBuffer, FailedAllocationLeavesItEmpty) {
  // The first array, the second, or both refused.
  for (int64_t successes : {0, 1}) {
    // With one success the first array already exists when the second is refused, so it has to be
    // given back before the buffer can read as empty.
    allocation_seam::Scope failing(successes);
    SplitComplexBuffer b(64);
    ExpectEmpty(b);
  }
}

TEST(SplitComplexBuffer, NoCountAllocatesNothing) {
  for (int32_t count : {0, -1, -64}) {
    // A negative count must be caught before it is turned into an allocation size, where it would
    // become huge.
    EXPECT_EQ(allocation_seam::AllocationsDuring([&] {
                SplitComplexBuffer b(count);
                ExpectEmpty(b);
              }),
              0);
  }
}

TEST(SplitComplexBuffer, GetViewReleasesOwningTargetAndPointsIntoSource) {
  SplitComplexBuffer source(32);
  SplitComplexBuffer target(8);
  // The view covers source elements 10 to 14; target's own arrays of 8 are freed before its
  // pointers are overwritten.
  source.GetView(target, 10, 5);
  EXPECT_EQ(target.isView, 1);
  EXPECT_EQ(target.n, 5);
  EXPECT_EQ(target.re, source.re + 10);
  EXPECT_EQ(target.im, source.im + 10);
  // Re-pointing a view frees nothing.
  source.GetView(target, 0, 32);
  EXPECT_EQ(target.re, source.re);
  EXPECT_EQ(target.n, 32);
  EXPECT_EQ(source.n, 32);
  EXPECT_EQ(source.isView, 0);
}

TEST(SplitComplexBuffer, ReleaseOfViewKeepsItsPointers) {
  SplitComplexBuffer source(8);
  SplitComplexBuffer view;
  source.GetView(view, 2, 4);
  view.Release();
  EXPECT_EQ(view.re, source.re + 2);
  EXPECT_EQ(view.im, source.im + 2);
  EXPECT_EQ(view.n, 4);
  EXPECT_EQ(view.isView, 1);
}

TEST(SplitComplexBuffer, MoveHandsArraysOver) {
  SplitComplexBuffer a(8);
  float* const re = a.re;
  SplitComplexBuffer b(std::move(a));
  ExpectEmpty(a);
  EXPECT_EQ(b.re, re);
  EXPECT_EQ(b.n, 8);

  SplitComplexBuffer c(4);
  c = std::move(b);  // c's own arrays are released first
  ExpectEmpty(b);
  EXPECT_EQ(c.re, re);
  EXPECT_EQ(c.n, 8);

  SplitComplexBuffer view;
  c.GetView(view, 1, 3);
  SplitComplexBuffer d;
  d = std::move(view);
  // The flag has to move with the pointers: if d took itself for an owner, it would free arrays
  // that c still holds.
  EXPECT_EQ(d.isView, 1);
  EXPECT_EQ(d.re, re + 1);
  ExpectEmpty(view);
}

}  // namespace
