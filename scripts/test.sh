#!/usr/bin/env bash
# Installs what is missing, builds the project twice (optimised, and with
# AddressSanitizer and UndefinedBehaviorSanitizer), runs every test in both,
# builds and runs the concurrency tests (the effect's and registration's)
# with ThreadSanitizer, runs the render command on a fresh clone of the
# committed tree,
# regenerates the built-in filter tables and compares them with the committed
# ones, checks the instruction sets of the library's processor columns,
# cross-compiles the project for Windows and runs its tests under Wine.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# build DIR [TARGET...] [CMAKE OPTION...]: configures and builds everything,
# or only the TARGETs.
build() {
  local dir=$1 targets=()
  shift
  while [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; do
    targets+=("$1")
    shift
  done
  [ ${#targets[@]} -gt 0 ] || targets=(all)
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
}

build build/release
build build/sanitize -DKZORVOSURR_SANITIZE=ON
build build/tsan effect_concurrency_tests module_concurrency_tests -DKZORVOSURR_THREAD_SANITIZER=ON -DKZORVOSURR_BENCHMARKS=OFF

for dir in build/release build/sanitize; do
  echo "== tests in $dir"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --label-exclude opt-in
done
echo "== concurrency tests with ThreadSanitizer"
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan --output-on-failure -L concurrency
echo "== the render command on a fresh clone of the committed tree"
ctest --test-dir build/release --output-on-failure -R '^RenderCommand\.FromAFreshClone$'

if pkg-config --exists libmysofa; then
  scripts/check-filter-tables.sh
else
  echo "Filter tables: libmysofa missing, regeneration not checked."
fi
scripts/check-instruction-sets.sh build/release
scripts/cross-compile-windows.sh build/mingw
scripts/windows-tests.sh build/mingw
echo "All checks passed."
