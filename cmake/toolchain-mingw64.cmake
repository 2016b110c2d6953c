# Cross-compiles for 64-bit Windows with mingw-w64. The compiler is the posix
# thread model's: the plain one is the win32 model's, whose C++ library lacks
# std::mutex and std::thread. Everything links statically, so the module and
# the test programs need no DLL of the compiler's (libstdc++, libgcc,
# libwinpthread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(kzorvosurr_static_runtime "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${kzorvosurr_static_runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${kzorvosurr_static_runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${kzorvosurr_static_runtime}")
