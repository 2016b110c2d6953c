/*
 * Exercises a critical section that has to be initialised before use and that its owner may enter
 * repeatedly. The first tests check its state and its forced failures on one thread; the later
 * ones check exclusion between real threads, which take the section through CriticalSectionGuard
 * for the length of a scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "effectlib/kzorvosurr/platform/critical_section.h"

namespace {

TEST(CriticalSection, IsUninitialisedUntilInitialised) {
  CriticalSection section;
  EXPECT_FALSE(section.IsInitialized());
  ASSERT_TRUE(section.Initialize());
  EXPECT_TRUE(section.IsInitialized());
  EXPECT_TRUE(section.Initialize());
}

TEST(CriticalSection, SeamFailsTheNextInitialisations) {
  FailCriticalSectionInitializations(2);
  // The count is used up across objects: `first` and `second` consume the two failures, `third`
  // succeeds, and a failed section can be initialised later.
  CriticalSection first, second, third;
  EXPECT_FALSE(first.Initialize());
  EXPECT_FALSE(first.IsInitialized());
  EXPECT_FALSE(second.Initialize());
  EXPECT_TRUE(third.Initialize());
  EXPECT_TRUE(first.Initialize());
}

// The owner enters twice; another thread gets in only after both leaves.
TEST(CriticalSection, OwnerMayEnterAgain) {
  CriticalSection section;
  ASSERT_TRUE(section.Initialize());
  section.Enter();
  section.Enter();
  std::atomic<bool> acquired{false};
  std::thread other([&] {
    CriticalSectionGuard hold(section);
    acquired = true;
  });
  section.Leave();
  // One entry is still open; the pause gives the other thread time to get in if it wrongly can.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(acquired.load());
  section.Leave();
  other.join();
  EXPECT_TRUE(acquired.load());
}

TEST(CriticalSection, SerialisesThreads) {
  CriticalSection section;
  ASSERT_TRUE(section.Initialize());
  int64_t counter = 0;  // plain: only the section protects it
  constexpr int kThreads = 4;
  constexpr int kSteps = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kSteps; ++i) {
        CriticalSectionGuard hold(section);
        const int64_t seen = counter;
        // Yielding between read and write invites a lost update: without exclusion two threads
        // could both read 5 and both store 6.
        std::this_thread::yield();
        counter = seen + 1;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(counter, int64_t{kThreads} * kSteps);
}

}  // namespace
