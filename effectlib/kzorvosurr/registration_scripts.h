// The module's two registration scripts (platform/registry_script.h), with
// the replacements %MODULE% (the module's path), %APPID%, %CLSID% and %LIBID%
// (the identifiers of identifiers.h in their text form).
#pragma once

#include <string_view>

// The application identifier's key.
extern const std::string_view AppIdRegistrationScript;
// The two ProgIDs and the class key with its server, threading model,
// application and type library.
extern const std::string_view ClassRegistrationScript;
