#include "effectlib/kzorvosurr/registration.h"

#include <string>

#include "effectlib/kzorvosurr/identifiers.h"
#include "effectlib/kzorvosurr/registration_scripts.h"
#include "effectlib/kzorvosurr/type_library.h"
#include "effectlib/kzorvosurr/platform/guid_text.h"
#include "effectlib/kzorvosurr/platform/registry_script.h"

namespace {

HRESULT RunScripts(RegistryScriptAction action, std::string_view modulePath) {
  const std::string appId = GuidToString(APPID_KzOrvoSurr);
  const std::string clsid = GuidToString(CLSID_OrvoSurrLib);
  const std::string libid = GuidToString(LIBID_KzOrvoSurrLib);
  const RegistryReplacement replacements[] = {
      {"MODULE", modulePath}, {"APPID", appId}, {"CLSID", clsid}, {"LIBID", libid}};
  const std::string_view scripts[] = {AppIdRegistrationScript, ClassRegistrationScript};
  if (action == RegistryScriptAction::Register) {
    for (std::string_view script : scripts) {
      const HRESULT hr = RunRegistryScript(script, action, replacements);
      if (FAILED(hr)) return hr;
    }
  } else {
    for (auto script = std::rbegin(scripts); script != std::rend(scripts); ++script) {
      const HRESULT hr = RunRegistryScript(*script, action, replacements);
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
  const HRESULT hr = UnregisterTypeLibrary(ModuleTypeLibrary());
  if (FAILED(hr)) return hr;
  return RunScripts(RegistryScriptAction::Unregister, std::string_view());
}
