#!/usr/bin/env bash
# Runs scripts/check-instruction-sets.sh on build trees of planted column
# objects: it must pass two columns' own copies of a function, and report by
# name, with exit code 1, a column-3 function that is a lone jump to the
# column-2 copy, whether the jump leaves its section or stays in it.
# Usage: check-instruction-sets-test.sh [C++ compiler]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cxx=${1:-c++}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# expect SOURCE STATUS TEXT: builds planted/SOURCE as the one column object of
# a tree laid out as the project's build, audits the tree and checks the
# audit's exit status and that its output has the line TEXT.
failed=0
expect() {
  local source=$1 status=$2 text=$3
  local tree=$work/${source%.cpp} object=dsp/CMakeFiles/dsp_kernel.dir/$source.o
  mkdir -p "$tree"
  cat >"$tree/build.ninja" <<NINJA
rule cxx
  command = $cxx -std=c++20 -O2 -fPIC -mssse3 -fno-ipa-icf -c \$in -o \$out
build $object: cxx $here/planted/$source
build dsp_kernel: phony $object
NINJA
  ninja -C "$tree" dsp_kernel >/dev/null
  local got=0
  "$here/../check-instruction-sets.sh" "$tree" >"$tree.out" 2>&1 || got=$?
  if [ "$got" = "$status" ] && grep -qxF -- "$text" "$tree.out"; then
    echo "ok: $source"
  else
    echo "FAILED: $source: exit $got (expected $status), expected the line: $text"
    sed 's/^/  | /' "$tree.out"
    failed=1
  fi
}

expect own_copies_ssse3.cpp 0 "Instruction sets: 1 objects within their columns."
expect tail_jump_ssse3.cpp 1 "Kernel<ColumnTag<3> >::Step(int) jumps to Kernel<ColumnTag<2> >::Step(int)"
expect local_tail_jump_ssse3.cpp 1 "int (anonymous namespace)::Step<(anonymous namespace)::ColumnTag<3> >(int) jumps to int (anonymous namespace)::Step<(anonymous namespace)::ColumnTag<2> >(int)"
exit $failed
