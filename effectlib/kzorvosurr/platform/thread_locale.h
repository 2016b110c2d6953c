// Registration runs with the thread's locale set to the system default, so
// that what it writes does not depend on the caller's locale.
#pragma once

#include <cstdint>

// Sets the system default locale for its scope and restores the thread's own
// afterwards. Only Windows threads have such a locale; elsewhere it does
// nothing.
class SystemThreadLocaleScope {
 public:
  SystemThreadLocaleScope();
  ~SystemThreadLocaleScope();
  SystemThreadLocaleScope(const SystemThreadLocaleScope&) = delete;
  SystemThreadLocaleScope& operator=(const SystemThreadLocaleScope&) = delete;

 private:
  uint32_t saved_ = 0;
};
