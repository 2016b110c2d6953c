#!/usr/bin/env bash
# Clones the committed tree of the repository at $1 into a scratch directory
# and runs the README's first set-up command there: with no arguments it
# builds what is missing and renders the test signal, then an input file.
# On its first run it is to ask for the packages of the module and the
# render tool and no others: stand-ins for dpkg-query (nothing installed) and
# apt-get (records what it is asked to install) show which it asks for.
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

git clone --quiet "$source" "$scratch/clone"
cd "$scratch/clone"

standins=$scratch/standins
mkdir "$standins"
printf '#!/bin/sh\nexit 1\n' >"$standins/dpkg-query"
printf '#!/bin/sh\necho "$@" >>"%s"\n' "$scratch/apt-get.log" >"$standins/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$standins/sudo"
chmod +x "$standins"/*

# The test signal is 12 s at 48000 Hz; 512-frame buffers add no latency,
# 480-frame ones 511 frames.
PATH=$standins:$PATH ./scripts/render.sh | tee "$scratch/summary"
grep -q "576000 frames" "$scratch/summary"
asked=$(sed -n 's/^install //p' "$scratch/apt-get.log" | tr ' ' '\n' | grep -v '^-' | sort | tr '\n' ' ')
expected="binutils cmake g++ libsndfile1-dev ninja-build pkg-config "
if [ "$asked" != "$expected" ]; then
  echo "The render command asked to install: $asked; expected: $expected" >&2
  exit 1
fi
rendered=build/render/test-signal-rendered.wav
./scripts/render.sh "$rendered" build/render/again.wav --buffer 480 | tee "$scratch/summary"
grep -q "576511 frames" "$scratch/summary"
echo "The render command works on a fresh clone."
