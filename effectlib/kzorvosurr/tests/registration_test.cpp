#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "effectlib/kzorvosurr/module_exports.h"
#include "effectlib/kzorvosurr/platform/in_process_registry.h"
#include "effectlib/kzorvosurr/platform/tests/empty_registry.h"
#include "effectlib/kzorvosurr/platform/registry.h"

namespace {

using Lines = std::vector<std::string>;
constexpr RegistryRoot kCR = RegistryRoot::ClassesRoot;

// The identifiers as written when they were generated.
const std::string kClsid = "{E30F8DCF-7BA2-49C7-B950-E1EFA541D953}";
const std::string kAppId = "{1557C5DC-D13D-419D-90A3-4EF5993CB91F}";
const std::string kLibId = "{BD6B0795-D14B-4DD2-814C-6E740BDDD177}";
const std::string kDualIid = "{D317E1A1-13FB-4BF7-AC05-3E52E4319F87}";

// Everything registration writes, for the module at `path`.
Lines Registered(const std::string& path) {
  const std::string cls = "HKCR\\CLSID\\" + kClsid;
  const std::string dual = "HKCR\\Interface\\" + kDualIid;
  const std::string lib = "HKCR\\TypeLib\\" + kLibId + "\\1.0";
  const std::string stub = " @ = {00020424-0000-0000-C000-000000000046}";
  const std::string dir = std::filesystem::path(path).parent_path().string();
  Lines lines = {"HKCR\\AppID",
          "HKCR\\AppID\\" + kAppId,
          "HKCR\\AppID\\" + kAppId + " @ = KzOrvoSurr",
          "HKCR\\CLSID",
          cls,
          cls + " @ = OrvoSurrLib Class",
          cls + " AppID = " + kAppId,
          cls + "\\InprocServer32",
          cls + "\\InprocServer32 @ = " + path,
          cls + "\\InprocServer32 ThreadingModel = Free",
          cls + "\\ProgID",
          cls + "\\ProgID @ = KzOrvoSurr.OrvoSurrLib.1",
          cls + "\\Programmable",
          cls + "\\TypeLib",
          cls + "\\TypeLib @ = " + kLibId,
          cls + "\\VersionIndependentProgID",
          cls + "\\VersionIndependentProgID @ = KzOrvoSurr.OrvoSurrLib",
          "HKCR\\Interface",
          dual,
          dual + " @ = IOrvoSurrLib",
          dual + "\\ProxyStubClsid",
          dual + "\\ProxyStubClsid" + stub,
          dual + "\\ProxyStubClsid32",
          dual + "\\ProxyStubClsid32" + stub,
          dual + "\\TypeLib",
          dual + "\\TypeLib @ = " + kLibId,
          dual + "\\TypeLib Version = 1.0",
          "HKCR\\KzOrvoSurr.OrvoSurrLib",
          "HKCR\\KzOrvoSurr.OrvoSurrLib @ = OrvoSurrLib Class",
          "HKCR\\KzOrvoSurr.OrvoSurrLib.1",
          "HKCR\\KzOrvoSurr.OrvoSurrLib.1 @ = OrvoSurrLib Class",
          "HKCR\\KzOrvoSurr.OrvoSurrLib.1\\CLSID",
          "HKCR\\KzOrvoSurr.OrvoSurrLib.1\\CLSID @ = " + kClsid,
          "HKCR\\KzOrvoSurr.OrvoSurrLib\\CLSID",
          "HKCR\\KzOrvoSurr.OrvoSurrLib\\CLSID @ = " + kClsid,
          "HKCR\\KzOrvoSurr.OrvoSurrLib\\CurVer",
          "HKCR\\KzOrvoSurr.OrvoSurrLib\\CurVer @ = KzOrvoSurr.OrvoSurrLib.1",
          "HKCR\\TypeLib",
          "HKCR\\TypeLib\\" + kLibId,
          lib,
          lib + " @ = KzOrvoSurr 1.0 Type Library",
          lib + "\\0",
          lib + "\\0\\win64",
          lib + "\\0\\win64 @ = " + path,
          lib + "\\FLAGS",
          lib + "\\FLAGS @ = 0",
          lib + "\\HELPDIR",
          lib + "\\HELPDIR @ = " + dir};
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The test program holds the module's code, so it is the registered server.
std::string ThisProgram() { return std::filesystem::canonical("/proc/self/exe").string(); }

using Registration = EmptyRegistry;

TEST_F(Registration, WritesExactlyTheServersKeys) {
  ASSERT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(InProcessRegistryListing(), Registered(ThisProgram()));
  ASSERT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(InProcessRegistryListing(), Registered(ThisProgram()));
}

TEST_F(Registration, ReplacesAStaleClassKey) {
  const std::string cls = "CLSID\\" + kClsid;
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
  ASSERT_EQ(DllUnregisterServer(), S_OK);
}

TEST_F(Registration, LeavesEverythingElse) {
  const Lines others = {"AppID\\{other}", "CLSID\\{other}\\InprocServer32",
                        "Interface\\{other}", "TypeLib\\" + kLibId + "\\2.0",
                        "KzOrvoSurr.OrvoSurrLib\\Extension", "Other.Class.1"};
  for (const std::string& key : others) ASSERT_EQ(RegistryCreateKey(kCR, key), S_OK);
  ASSERT_EQ(RegistrySetString(kCR, "CLSID", "", "kept"), S_OK);
  const Lines before = InProcessRegistryListing();
  ASSERT_EQ(DllRegisterServer(), S_OK);
  ASSERT_EQ(DllUnregisterServer(), S_OK);
  EXPECT_EQ(InProcessRegistryListing(), before);
}

}  // namespace
