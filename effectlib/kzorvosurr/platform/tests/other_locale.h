// A thread locale for tests of code that must give the caller its own back.
#pragma once

#include "effectlib/kzorvosurr/platform/windows_lean.h"

// A locale other than the system's: German, or French where the system's is
// German.
inline LCID OtherThanSystemLocale() {
  const LCID german = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);
  const LCID french = MAKELCID(MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), SORT_DEFAULT);
  return GetSystemDefaultLCID() == german ? french : german;
}
