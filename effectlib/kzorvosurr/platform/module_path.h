// Where the code runs from, as registration writes it.
#pragma once

#include <string>

// The absolute path of the module that holds this code: the shared library,
// or the program when the code is linked into it. Empty when the system
// cannot tell.
std::string ModulePath();
