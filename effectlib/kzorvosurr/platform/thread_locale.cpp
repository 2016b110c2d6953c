#include "effectlib/kzorvosurr/platform/thread_locale.h"

#ifdef _WIN32
#include "effectlib/kzorvosurr/platform/windows_lean.h"

// By the system locale's own identifier rather than the LOCALE_SYSTEM_DEFAULT
// alias, so that the thread reports that locale as its own.
SystemThreadLocaleScope::SystemThreadLocaleScope() : saved_(GetThreadLocale()) {
  SetThreadLocale(GetSystemDefaultLCID());
}

SystemThreadLocaleScope::~SystemThreadLocaleScope() { SetThreadLocale(saved_); }

#else

SystemThreadLocaleScope::SystemThreadLocaleScope() = default;
SystemThreadLocaleScope::~SystemThreadLocaleScope() = default;

#endif
