// The four entry points of the module, exported undecorated from its shared
// library (and compiled into the module's static library for tests).
#pragma once

#include "effectlib/kzorvosurr/platform/com_interfaces.h"

extern "C" {

// S_OK when the module's lock count (module_lock.h) is 0, else S_FALSE.
HRESULT DllCanUnloadNow();
// The factory of a served class (served_classes.h) asked for iid: E_POINTER
// for a null object (set to null first), CLASS_E_CLASSNOTAVAILABLE for a
// class the module does not serve.
HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object);
// Register and unregister the module (registration.h) with the thread's
// locale set to the system default meanwhile, one call at a time within this
// process: a call made while another of the same process runs waits for it,
// so each finds the registry as the other left it. Calls from other
// processes (another copy of the module, a registration tool) are not
// serialised with these.
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
}
