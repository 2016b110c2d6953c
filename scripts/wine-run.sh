#!/usr/bin/env bash
# Runs a program of the Windows cross build under Wine: wine-run.sh PREFIX
# PROGRAM [ARGUMENTS...], in the build's prefix, which scripts/windows-tests.sh
# makes. The exit code is the program's. Wine's console output ends lines
# with CR LF: the CRs are dropped, so that CTest and GoogleTest's test listing
# read plain lines.
set -uo pipefail
prefix=$1
shift
if [ ! -f "$prefix/system.reg" ]; then
  echo "wine-run.sh: no Wine prefix at $prefix (scripts/windows-tests.sh makes it)" >&2
  exit 1
fi
source "$(dirname "$0")/wine-env.sh" "$prefix"
wine "$@" 2> >(tr -d '\r' >&2) | tr -d '\r'
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || echo "wine-run.sh: $(basename "$1") exited with status $status" >&2
exit "$status"
