// What the tests of the Windows module's registration share: this program's
// path, and a fixture that starts and ends with the module unregistered.
// Windows only.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "effectlib/kzorvosurr/module_exports.h"
#include "effectlib/kzorvosurr/platform/wide_text.h"
#include "effectlib/kzorvosurr/platform/windows_lean.h"

namespace system_registration {

// The program holds the module's code, so it is the registered server.
inline std::string ThisProgram() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return Utf8FromWide(std::wstring_view(path, length));
}

class Unregistered : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(DllUnregisterServer(), S_OK); }
  void TearDown() override { EXPECT_EQ(DllUnregisterServer(), S_OK); }
};

}  // namespace system_registration
