#!/usr/bin/env bash
# Regenerates the built-in filter tables from the measured set and compares
# them with the committed sources in effectlib/kzorvosurr/data/; with
# --write, replaces the committed sources instead. Needs libmysofa-dev (the
# library and the measured set it ships).
set -euo pipefail
cd "$(dirname "$0")/.."

sofa=/usr/share/libmysofa/MIT_KEMAR_normal_pinna.sofa
build=build/tables
data=effectlib/kzorvosurr/data
files=(head_response_sets.cpp tail_responses.cpp stereo_filter_tables.cpp builtin_coefficient_sets.cpp)

[ -f "$sofa" ] || { echo "no measured set at $sofa (install libmysofa-dev)"; exit 1; }
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DKZORVOSURR_TABLE_GENERATOR=ON \
  -DKZORVOSURR_TESTS=OFF -DKZORVOSURR_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target generate_filter_tables >/dev/null
mkdir -p "$build/generated"
"$build/tools/filter_tables/generate_filter_tables" "$sofa" "$build/generated"

if [ "${1:-}" = "--write" ]; then
  for f in "${files[@]}"; do cp "$build/generated/$f" "$data/$f"; done
  echo "Filter tables written to $data."
  exit 0
fi
failed=0
for f in "${files[@]}"; do
  cmp -s "$build/generated/$f" "$data/$f" || { echo "$data/$f differs from what the generator writes"; failed=1; }
done
[ $failed -eq 0 ] && echo "Filter tables: the committed sources are what the generator writes."
exit $failed
