#!/usr/bin/env bash
# Clones the committed tree of the repository at $1 into a scratch directory
# and runs the README's first set-up command there: with no arguments it
# builds what is missing and renders the test signal, then an input file.
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

git clone --quiet "$source" "$scratch/clone"
cd "$scratch/clone"
# The test signal is 12 s at 48000 Hz; 512-frame buffers add no latency,
# 480-frame ones 511 frames.
./scripts/render.sh | tee "$scratch/summary"
grep -q "576000 frames" "$scratch/summary"
rendered=build/render/test-signal-rendered.wav
./scripts/render.sh "$rendered" build/render/again.wav --buffer 480 | tee "$scratch/summary"
grep -q "576511 frames" "$scratch/summary"
echo "The render command works on a fresh clone."
