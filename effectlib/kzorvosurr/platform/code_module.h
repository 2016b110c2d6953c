// The module whose image holds this code: the DLL, or the program when the
// code is linked into it. Windows only.
#pragma once

#ifdef _WIN32
#include "effectlib/kzorvosurr/platform/windows_lean.h"

// Null when the system cannot tell. The handle holds no reference.
HMODULE CodeModule();
#endif
