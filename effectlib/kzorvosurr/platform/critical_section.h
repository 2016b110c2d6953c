// The per-object lock: a critical section, which the owning thread may enter
// again while it holds it. It is made in two steps, as the platform's own:
// construction leaves it uninitialised, and Initialize can fail, so an
// object's creation reports that failure instead of running unlocked.
// This build's section is a recursive mutex; the Windows module puts the
// system's critical section behind the same class.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

class CriticalSection {
 public:
  CriticalSection() = default;
  // Deletes the section when it was initialised.
  ~CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  // False when the section could not be initialised; it must then not be
  // entered. A second call keeps the section and returns true.
  bool Initialize();
  bool IsInitialized() const { return section_.has_value(); }

  // Only on an initialised section; every Enter is paired with a Leave on the
  // same thread.
  void Enter() { section_->lock(); }
  void Leave() { section_->unlock(); }

 private:
  std::optional<std::recursive_mutex> section_;
};

// Holds an initialised section for one scope.
class CriticalSectionGuard {
 public:
  explicit CriticalSectionGuard(CriticalSection& section) : section_(section) {
    section_.Enter();
  }
  ~CriticalSectionGuard() { section_.Leave(); }
  CriticalSectionGuard(const CriticalSectionGuard&) = delete;
  CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

 private:
  CriticalSection& section_;
};

// Test seam: the next `count` initialisations, on any thread, fail.
void FailCriticalSectionInitializations(int32_t count);
