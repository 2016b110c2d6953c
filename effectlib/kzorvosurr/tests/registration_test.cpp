/*
 * Runs the module's registration exports against the registry kept in the process and compares its
 * whole listing with the expected one, so an extra key fails a test as surely as a missing one.
 * The expected server path is the running test program's.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effectlib/kzorvosurr/module_exports.h"
#include "effectlib/kzorvosurr/platform/in_process_registry.h"
#include "effectlib/kzorvosurr/platform/tests/empty_registry.h"
#include "effectlib/kzorvosurr/platform/registry.h"
#include "effectlib/kzorvosurr/tests/in_process_registration.h"
#include "effectlib/kzorvosurr/tests/registered_keys.h"

namespace {

using Lines = std::vector<std::string>;
using in_process_registration::Registered;
using in_process_registration::ThisProgram;
constexpr RegistryRoot kCR = RegistryRoot::ClassesRoot;

using Registration = EmptyRegistry;

TEST_F(Registration, WritesExactlyTheServersKeys) {
  ASSERT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(InProcessRegistryListing(), Registered(ThisProgram()));
  // Registering over an existing registration must succeed and add nothing.
  ASSERT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(InProcessRegistryListing(), Registered(ThisProgram()));
}

TEST_F(Registration, ReplacesAStaleClassKey) {
  const std::string cls = "CLSID\\" + registered_keys::kClsid;
  // LocalServer32 is not among the keys registration writes, so the exact comparison passes only
  // if the old subkey is gone.
  ASSERT_EQ(RegistryCreateKey(kCR, cls + "\\LocalServer32"), S_OK);
  ASSERT_EQ(RegistrySetString(kCR, cls, "AppID", "{stale}"), S_OK);
  ASSERT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(InProcessRegistryListing(), Registered(ThisProgram()));
}

TEST_F(Registration, UnregistersEveryKeyItWrote) {
  ASSERT_EQ(DllRegisterServer(), S_OK);
  ASSERT_EQ(DllUnregisterServer(), S_OK);
  // The shared parents stay.
  EXPECT_EQ(InProcessRegistryListing(), in_process_registration::SharedParents());
  // With nothing left to remove, unregistration still reports success.
  ASSERT_EQ(DllUnregisterServer(), S_OK);
}

TEST_F(Registration, LeavesEverythingElse) {
  // Neighbours of the module's keys, including another version under its own library identifier
  // and a subkey inside its own ProgID key. They also create all four shared parents, which
  // registration would otherwise add and leave behind, making the listings differ.
  const Lines others = {"AppID\\{other}", "CLSID\\{other}\\InprocServer32",
                        "Interface\\{other}", "TypeLib\\" + registered_keys::kLibId + "\\2.0",
                        "KzOrvoSurr.OrvoSurrLib\\Extension", "Other.Class.1"};
  for (const std::string& key : others) ASSERT_EQ(RegistryCreateKey(kCR, key), S_OK);
  ASSERT_EQ(RegistrySetString(kCR, "CLSID", "", "kept"), S_OK);
  const Lines before = InProcessRegistryListing();
  ASSERT_EQ(DllRegisterServer(), S_OK);
  ASSERT_EQ(DllUnregisterServer(), S_OK);
  EXPECT_EQ(InProcessRegistryListing(), before);
}

}  // namespace
