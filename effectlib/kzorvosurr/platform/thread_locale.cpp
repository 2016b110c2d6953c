#include "effectlib/kzorvosurr/platform/thread_locale.h"

#ifdef _WIN32
#include "effectlib/kzorvosurr/platform/windows_lean.h"

// The system's locale itself, not the LOCALE_SYSTEM_DEFAULT alias, which the
// system does not take as a thread's locale everywhere.
SystemThreadLocaleScope::SystemThreadLocaleScope() : saved_(GetThreadLocale()) {
  SetThreadLocale(GetSystemDefaultLCID());
}

SystemThreadLocaleScope::~SystemThreadLocaleScope() { SetThreadLocale(saved_); }

#else

SystemThreadLocaleScope::SystemThreadLocaleScope() = default;
SystemThreadLocaleScope::~SystemThreadLocaleScope() = default;

#endif
