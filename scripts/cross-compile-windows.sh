#!/usr/bin/env bash
# Cross-compiles and links the primitives library with mingw-w64, to keep the
# code portable to the Windows module.
set -euo pipefail
build=${1:-build/mingw}
cd "$(dirname "$0")/.."

cat > "$build.toolchain.cmake" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
TOOLCHAIN

mkdir -p "$(dirname "$build")"
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/$build.toolchain.cmake" \
  -DKZORVOSURR_TESTS=OFF -DKZORVOSURR_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
echo "Windows cross-build linked: $(find "$build" -path "*/CMakeFiles" -prune -o \( -name "*.exe" -o -name "*.dll" \) -print | tr "\n" " ")"
