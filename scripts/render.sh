#!/usr/bin/env bash
# Renders audio through the effect module as an audio host drives it:
#
#   ./scripts/render.sh IN.wav OUT.wav [options]   (see --help)
#   ./scripts/render.sh                            the generated 5.1 test signal
#
# Builds the module and the render tool in build/render first when they are
# missing or out of date (installing the missing packages they need with
# scripts/install-deps.sh --render before the first build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/render

if [ ! -f "$build/build.ninja" ]; then
  "$root/scripts/install-deps.sh" --render
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DKZORVOSURR_TESTS=OFF -DKZORVOSURR_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" --target kzorvosurr_render >/dev/null
tool=$build/bin/kzorvosurr-render

if [ $# -eq 0 ]; then
  exec "$tool" --test-signal "$build/test-signal-rendered.wav"
fi
exec "$tool" "$@"
