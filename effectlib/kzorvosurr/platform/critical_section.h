// The per-object lock: a critical section, which the owning thread may enter
// again while it holds it. It is made in two steps, as the platform's own:
// construction leaves it uninitialised, and Initialize can fail, so an
// object's creation reports that failure instead of running unlocked.
// Windows builds hold the system's critical section; elsewhere a recursive
// mutex stands behind the same class.
#pragma once

#include <cstdint>

#ifdef _WIN32
#include "effectlib/kzorvosurr/platform/windows_lean.h"
#else
#include <mutex>
#include <optional>
#endif

class CriticalSection {
 public:
  CriticalSection() = default;
  // Deletes the section when it was initialised.
  ~CriticalSection();
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  // False when the section could not be initialised; it must then not be
  // entered. A second call keeps the section and returns true.
  bool Initialize();
  bool IsInitialized() const;

  // Only on an initialised section; every Enter is paired with a Leave on the
  // same thread.
  void Enter();
  void Leave();

 private:
#ifdef _WIN32
  CRITICAL_SECTION section_{};
  bool initialized_ = false;
#else
  std::optional<std::recursive_mutex> section_;
#endif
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

#ifdef _WIN32
inline bool CriticalSection::IsInitialized() const { return initialized_; }
inline void CriticalSection::Enter() { EnterCriticalSection(&section_); }
inline void CriticalSection::Leave() { LeaveCriticalSection(&section_); }
#else
inline bool CriticalSection::IsInitialized() const { return section_.has_value(); }
inline void CriticalSection::Enter() { section_->lock(); }
inline void CriticalSection::Leave() { section_->unlock(); }
#endif
