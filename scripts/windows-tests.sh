#!/usr/bin/env bash
# Runs the tests of the Windows cross build (scripts/cross-compile-windows.sh)
# under Wine: every unit test that the cross build has, the module's
# registration with regsvr32 and the host's tests. Wine runs in a 64-bit
# prefix of the build's own, whose server is stopped at the end.
set -euo pipefail
build=${1:-build/mingw}
cd "$(dirname "$0")/.."
start=$SECONDS

for tool in wine wineserver; do
  if ! command -v "$tool" >/dev/null; then
    echo "Windows tests: $tool is missing (Debian packages wine, wine64;" \
         "scripts/install-deps.sh installs them)" >&2
    exit 1
  fi
done
if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "Windows tests: no cross build in $build (scripts/cross-compile-windows.sh makes it)" >&2
  exit 1
fi

source scripts/wine-env.sh "$PWD/$build/wine-prefix"
log="$build/wine-boot.log"
: >"$log"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== Wine prefix $WINEPREFIX"
  wine wineboot --init </dev/null >>"$log" 2>&1 || true
  # The server writes the prefix's registry when it ends.
  wineserver -w
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Windows tests: wineboot made no prefix at $WINEPREFIX:" >&2
    tr -d '\r' <"$log" >&2
    exit 1
  fi
fi
# One server for every program of the run, stopped at the end. The prefix's
# own programs (services, devices) start with it here, detached from the
# tests' output: started by a test instead, they would hold the test's
# output open until they end.
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wine wineboot </dev/null >>"$log" 2>&1 || true

echo "== tests in $build (under Wine)"
# On a loaded machine Wine now and then reports a non-zero status for a
# program that ran to its end and passed (seen with GoogleTest's "PASSED"
# line printed); a failed test runs once more, so only such a status is
# forgiven and a test that fails twice fails the run.
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --label-exclude opt-in \
  --repeat until-pass:2
echo "Windows tests under Wine: $((SECONDS - start)) s"
