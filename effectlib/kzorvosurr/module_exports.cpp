#include "effectlib/kzorvosurr/module_exports.h"

#include <mutex>
#include <new>
#include <string>

#include "effectlib/kzorvosurr/module_lock.h"
#include "effectlib/kzorvosurr/registration.h"
#include "effectlib/kzorvosurr/served_classes.h"
#include "effectlib/kzorvosurr/platform/module_export.h"
#include "effectlib/kzorvosurr/platform/module_path.h"
#include "effectlib/kzorvosurr/platform/thread_locale.h"

namespace {

// Registration deletes, creates and writes keys in separate steps; two
// registrations, or a registration and an unregistration, running at once
// would undo each other's steps half-way. The mutex serialises the calls of
// this process only; the registry itself is not locked against others.
std::mutex registrationMutex;

}  // namespace

extern "C" {

KZORVOSURR_EXPORT HRESULT DllCanUnloadNow() {
  return ModuleLockCount() == 0 ? S_OK : S_FALSE;
}

KZORVOSURR_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  for (const ServedClass& served : ServedClasses()) {
    // The factory itself decides about iid, so its QueryInterface result goes back unchanged,
    // success or not.
    if (*served.clsid == clsid) return served.factory()->QueryInterface(iid, object);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

// Registration builds strings; running out of memory there must not unwind
// into the caller.
KZORVOSURR_EXPORT HRESULT DllRegisterServer() {
  try {
    const std::lock_guard<std::mutex> hold(registrationMutex);
    SystemThreadLocaleScope locale;
    const std::string path = ModulePath();
    if (path.empty()) return E_FAIL;
    return RegisterModule(path);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

KZORVOSURR_EXPORT HRESULT DllUnregisterServer() {
  try {
    const std::lock_guard<std::mutex> hold(registrationMutex);
    SystemThreadLocaleScope locale;
    return UnregisterModule();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
}
