// The module's two registration scripts (platform/registry_script.h), the
// REGISTRY resources appid_registration.rgs and class_registration.rgs
// (platform/registry_resources.h), with the replacements %MODULE% (the
// module's path), %APPID%, %CLSID% and %LIBID% (the identifiers of
// identifiers.h in their text form).
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/resource_ids.h"

// In the order registration runs them: the application identifier's key,
// then the two ProgIDs and the class key with its server, threading model,
// application and type library.
inline constexpr int32_t RegistrationScriptIds[] = {IDR_APPID_REGISTRATION,
                                                    IDR_CLASS_REGISTRATION};
