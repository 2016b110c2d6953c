// What the module's registration writes, for the tests of both registries.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace registered_keys {

// The identifiers as written when they were generated.
inline const std::string kClsid = "{E30F8DCF-7BA2-49C7-B950-E1EFA541D953}";
inline const std::string kAppId = "{1557C5DC-D13D-419D-90A3-4EF5993CB91F}";
inline const std::string kLibId = "{BD6B0795-D14B-4DD2-814C-6E740BDDD177}";
inline const std::string kDualIid = "{D317E1A1-13FB-4BF7-AC05-3E52E4319F87}";

// Every key and value that registration writes for the module at `path`,
// sorted, as the registry listings give them (platform/in_process_registry.h,
// platform/tests/system_registry_listing.h), with the type library's FLAGS
// as given. The shared parents (HKCR\AppID, \CLSID, \Interface, \TypeLib)
// are not in it; RegisteredTrees are the keys that hold it.
inline std::vector<std::string> RegisteredKeys(const std::string& path,
                                               const std::string& typeLibraryFlags) {
  const std::string cls = "HKCR\\CLSID\\" + kClsid;
  const std::string dual = "HKCR\\Interface\\" + kDualIid;
  const std::string lib = "HKCR\\TypeLib\\" + kLibId + "\\1.0";
  const std::string stub = " @ = {00020424-0000-0000-C000-000000000046}";
  const std::string dir = std::filesystem::path(path).parent_path().string();
  std::vector<std::string> lines = {
      "HKCR\\AppID\\" + kAppId,
      "HKCR\\AppID\\" + kAppId + " @ = KzOrvoSurr",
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
      "HKCR\\TypeLib\\" + kLibId,
      lib,
      lib + " @ = KzOrvoSurr 1.0 Type Library",
      lib + "\\0",
      lib + "\\0\\win64",
      lib + "\\0\\win64 @ = " + path,
      lib + "\\FLAGS",
      lib + "\\FLAGS @ = " + typeLibraryFlags,
      lib + "\\HELPDIR",
      lib + "\\HELPDIR @ = " + dir};
  std::sort(lines.begin(), lines.end());
  return lines;
}

inline const std::string RegisteredTrees[] = {
    "AppID\\" + kAppId,       "CLSID\\" + kClsid,        "Interface\\" + kDualIid,
    "KzOrvoSurr.OrvoSurrLib", "KzOrvoSurr.OrvoSurrLib.1", "TypeLib\\" + kLibId};

}  // namespace registered_keys
