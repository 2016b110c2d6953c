/*
 * Runs the module's registration entry points against the in-process registry and compares the
 * whole sorted listing with an expected one, so a surplus key fails a test just as a missing one
 * does. The expected lines come from RegisteredKeys, with this program's own path as the server.
 * The tests cover repeated registration, leftovers of an older class key, removal, and
 * neighbouring keys that have to survive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "effectlib/kzorvosurr/module_exports.h"
#include "effectlib/kzorvosurr/platform/in_process_registry.h"
#include "effectlib/kzorvosurr/platform/tests/empty_registry.h"
#include "effectlib/kzorvosurr/platform/registry.h"
#include "effectlib/kzorvosurr/tests/registered_keys.h"

#ifdef _WIN32
#include "effectlib/kzorvosurr/tests/system_registration.h"
#endif

namespace {

using Lines = std::vector<std::string>;
constexpr RegistryRoot kCR = RegistryRoot::ClassesRoot;

// Everything registration writes, for the module at `path`, with the
// shared parents it makes in an empty registry.
Lines Registered(const std::string& path) {
  Lines lines = registered_keys::RegisteredKeys(path, "0");
  for (const char* parent : {"HKCR\\AppID", "HKCR\\CLSID", "HKCR\\Interface", "HKCR\\TypeLib"}) {
    lines.push_back(parent);
  }
  // The parents were appended at the end, and the vectors are compared element by element, so the
  // order has to be restored.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The test program holds the module's code, so it is the registered server.
std::string ThisProgram() {
#ifdef _WIN32
  return system_registration::ThisProgram();
#else
  return std::filesystem::canonical("/proc/self/exe").string();
#endif
}

using Registration = EmptyRegistry;

TEST_F(Registration, WritesExactlyTheServersKeys) {
  ASSERT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(InProcessRegistryListing(), Registered(ThisProgram()));
  ASSERT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(InProcessRegistryListing(), Registered(ThisProgram()));
}

TEST_F(Registration, ReplacesAStaleClassKey) {
  const std::string cls = "CLSID\\" + registered_keys::kClsid;
  // LocalServer32 is not among the expected keys, so overwriting values is not enough: the old
  // class key's contents have to go before the new ones are written.
  ASSERT_EQ(RegistryCreateKey(kCR, cls + "\\LocalServer32"), S_OK);
  ASSERT_EQ(RegistrySetString(kCR, cls, "AppID", "{stale}"), S_OK);
  ASSERT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(InProcessRegistryListing(), Registered(ThisProgram()));
}

TEST_F(Registration, UnregistersEveryKeyItWrote) {
  ASSERT_EQ(DllRegisterServer(), S_OK);
  ASSERT_EQ(DllUnregisterServer(), S_OK);
  // The shared parents stay.
  EXPECT_EQ(InProcessRegistryListing(),
            (Lines{"HKCR\\AppID", "HKCR\\CLSID", "HKCR\\Interface", "HKCR\\TypeLib"}));
  // Unregistering must also succeed when nothing is registered.
  ASSERT_EQ(DllUnregisterServer(), S_OK);
}

TEST_F(Registration, LeavesEverythingElse) {
  // Some of these sit inside trees that registration writes to, such as version 2.0 beside 1.0
  // under the same library id, so removal cannot simply delete those trees whole.
  const Lines others = {"AppID\\{other}", "CLSID\\{other}\\InprocServer32",
                        "Interface\\{other}", "TypeLib\\" + registered_keys::kLibId + "\\2.0",
                        "KzOrvoSurr.OrvoSurrLib\\Extension", "Other.Class.1"};
  for (const std::string& key : others) ASSERT_EQ(RegistryCreateKey(kCR, key), S_OK);
  ASSERT_EQ(RegistrySetString(kCR, "CLSID", "", "kept"), S_OK);
  // The keys above already bring in all four shared parents, so the parents that unregistering
  // leaves behind are in this snapshot too.
  const Lines before = InProcessRegistryListing();
  ASSERT_EQ(DllRegisterServer(), S_OK);
  ASSERT_EQ(DllUnregisterServer(), S_OK);
  EXPECT_EQ(InProcessRegistryListing(), before);
}

}  // namespace
