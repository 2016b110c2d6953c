// The text form of a GUID, as the registry and the registration scripts write
// it.
#pragma once

#include <string>

#include "effectlib/kzorvosurr/platform/guid.h"

// Braces, upper-case hexadecimal digits, groups of 8-4-4-4-12:
// "{00000000-0000-0000-C000-000000000046}".
std::string GuidToString(const GUID& guid);
