// Registration of the module: its two scripts (registration_scripts.h) and
// its type library, for the module at `modulePath`.
#pragma once

#include <string_view>

#include "effectlib/kzorvosurr/platform/com_types.h"

// The application script, the class script, then the type library; the
// first failure ends it.
HRESULT RegisterModule(std::string_view modulePath);
// The same in reverse order; removes what registration wrote and nothing
// else.
HRESULT UnregisterModule();
