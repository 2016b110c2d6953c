#include <gtest/gtest.h>

#include "effectlib/kzorvosurr/platform/tests/other_locale.h"
#include "effectlib/kzorvosurr/platform/thread_locale.h"

namespace {

TEST(SystemThreadLocaleScope, SetsTheSystemsLocaleAndRestoresTheThreads) {
  const LCID original = GetThreadLocale();
  const LCID other = OtherThanSystemLocale();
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
