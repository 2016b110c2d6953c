/*
 * Writes and removes the module's registry entries by running scripts fetched from resources with
 * the module path and identifiers filled in, and leaves the type library to its own pair of calls.
 * Both directions share one script runner, which picks the order of the list from the action. The
 * first failed HRESULT goes straight back to the caller, and steps already done are not undone
 * here.
 */
#include "effectlib/kzorvosurr/registration.h"

#include <iterator>
#include <span>
#include <string>

#include "effectlib/kzorvosurr/identifiers.h"
#include "effectlib/kzorvosurr/registration_scripts.h"
#include "effectlib/kzorvosurr/type_library.h"
#include "effectlib/kzorvosurr/platform/guid_text.h"
#include "effectlib/kzorvosurr/platform/registry_resources.h"
#include "effectlib/kzorvosurr/platform/registry_script.h"

namespace {

HRESULT RunScript(int32_t id, RegistryScriptAction action,
                  std::span<const RegistryReplacement> replacements) {
  std::string_view script;
  const HRESULT hr = LoadRegistryResource(id, &script);
  if (FAILED(hr)) return hr;
  return RunRegistryScript(script, action, replacements);
}

HRESULT RunScripts(RegistryScriptAction action, std::string_view modulePath) {
  const std::string appId = GuidToString(APPID_KzOrvoSurr);
  const std::string clsid = GuidToString(CLSID_OrvoSurrLib);
  const std::string libid = GuidToString(LIBID_KzOrvoSurrLib);
  // The replacements are built from named strings, which stay alive until the last script has run,
  // even where a replacement only refers to them.
  const RegistryReplacement replacements[] = {
      {"MODULE", modulePath}, {"APPID", appId}, {"CLSID", clsid}, {"LIBID", libid}};
  if (action == RegistryScriptAction::Register) {
    for (int32_t id : RegistrationScriptIds) {
      const HRESULT hr = RunScript(id, action, replacements);
      if (FAILED(hr)) return hr;
    }
  } else {
    for (auto id = std::rbegin(RegistrationScriptIds); id != std::rend(RegistrationScriptIds);
         ++id) {
      const HRESULT hr = RunScript(*id, action, replacements);
      if (FAILED(hr)) return hr;
    }
  }
  return S_OK;
}

}  // namespace

HRESULT RegisterModule(std::string_view modulePath) {
  const HRESULT hr = RunScripts(RegistryScriptAction::Register, modulePath);
  if (FAILED(hr)) return hr;
  return RegisterTypeLibrary(ModuleTypeLibrary(), modulePath);
}

HRESULT UnregisterModule() {
  // With the type library first, a failure here returns before either script runs, so the keys
  // they manage stay in place.
  const HRESULT hr = UnregisterTypeLibrary(ModuleTypeLibrary());
  if (FAILED(hr)) return hr;
  return RunScripts(RegistryScriptAction::Unregister, std::string_view());
}
