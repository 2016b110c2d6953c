#!/usr/bin/env bash
# Cross-compiles the project for 64-bit Windows with mingw-w64: the module
# KzOrvoSurr.dll and every test program that runs there
# (scripts/windows-tests.sh runs them under Wine).
set -euo pipefail
build=${1:-build/mingw}
cd "$(dirname "$0")/.."

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres x86_64-w64-mingw32-widl; do
  if ! command -v "$tool" >/dev/null; then
    echo "Windows cross-build: $tool is missing (Debian packages g++-mingw-w64-x86-64," \
         "mingw-w64-tools; scripts/install-deps.sh installs them)" >&2
    exit 1
  fi
done

# A build folder configured some other way (an older layout, another
# compiler) cannot be reconfigured for this toolchain: start it afresh.
if [ -f "$build/CMakeCache.txt" ] &&
   grep -E '^CMAKE_(C|CXX)_COMPILER:' "$build/CMakeCache.txt" | grep -qv mingw32; then
  rm -rf "$build"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw64.cmake" \
  -DCMAKE_BUILD_TYPE=None -DKZORVOSURR_TESTS=ON -DKZORVOSURR_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
echo "Windows cross-build linked: $(find "$build" -path "*/CMakeFiles" -prune -o -path "*/wine-prefix" -prune -o \( -name "*.exe" -o -name "*.dll" \) -print | wc -l) programs and modules, $(find "$build" -name KzOrvoSurr.dll)"
