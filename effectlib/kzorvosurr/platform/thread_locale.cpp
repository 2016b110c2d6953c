#include "effectlib/kzorvosurr/platform/thread_locale.h"

#ifdef _WIN32
#include "effectlib/kzorvosurr/platform/windows_lean.h"

SystemThreadLocaleScope::SystemThreadLocaleScope() : saved_(GetThreadLocale()) {
  SetThreadLocale(LOCALE_SYSTEM_DEFAULT);
}

SystemThreadLocaleScope::~SystemThreadLocaleScope() { SetThreadLocale(saved_); }

#else

SystemThreadLocaleScope::SystemThreadLocaleScope() = default;
SystemThreadLocaleScope::~SystemThreadLocaleScope() = default;

#endif
