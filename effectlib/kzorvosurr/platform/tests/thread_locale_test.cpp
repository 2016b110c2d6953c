/*
 * Checks that a scope object moves the calling thread to the system default locale, that a nested
 * one leaves it there when it ends, and that the outer one brings back what the thread had before.
 */
#include <gtest/gtest.h>

#include "effectlib/kzorvosurr/platform/thread_locale.h"
#include "effectlib/kzorvosurr/platform/windows_lean.h"

namespace {

// A locale other than the system's, German or else French.
LCID OtherLocale() {
  const LCID german = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);
  const LCID french = MAKELCID(MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), SORT_DEFAULT);
  return GetSystemDefaultLCID() == german ? french : german;
}

TEST(SystemThreadLocaleScope, SetsTheSystemsLocaleAndRestoresTheThreads) {
  const LCID original = GetThreadLocale();
  // Starting from a locale that differs from the system's makes both the switch and the
  // restoration visible.
  const LCID other = OtherLocale();
  ASSERT_TRUE(SetThreadLocale(other));
  ASSERT_EQ(GetThreadLocale(), other);
  {
    SystemThreadLocaleScope scope;
    EXPECT_EQ(GetThreadLocale(), GetSystemDefaultLCID());
    {
      SystemThreadLocaleScope nested;
      EXPECT_EQ(GetThreadLocale(), GetSystemDefaultLCID());
    }
    EXPECT_EQ(GetThreadLocale(), GetSystemDefaultLCID());
  }
  EXPECT_EQ(GetThreadLocale(), other);
  SetThreadLocale(original);
}

}  // namespace
