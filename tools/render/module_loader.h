// What the host tool needs of the platform's loader: open a shared library,
// find an exported function, close it, and the directory of the running
// program. POSIX builds use dlopen, Windows builds LoadLibrary.
#pragma once

#include <string>

namespace module_loader {

// The opened library, or null with `error` saying why.
void* Open(const std::string& path, std::string& error);
// The exported function's address, or null.
void* Find(void* library, const char* name);
void Close(void* library);

// The directory of the running program, without a trailing separator; empty
// when the platform cannot tell.
std::string ProgramDirectory();
// The separator of path components.
char PathSeparator();
// The file name of the effect module on this platform.
const char* ModuleFileName();

}  // namespace module_loader
