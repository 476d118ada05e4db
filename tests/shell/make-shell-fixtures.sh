#!/usr/bin/env bash
# Media for the shell tests: a clip whose export takes long enough to try every way of quitting
# while it runs. Usage: make-shell-fixtures.sh OUTDIR. An existing file is kept.
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
if [[ ! -s long-export.mp4 ]]; then
  ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc=size=160x120:rate=10:duration=180" \
    -f lavfi -i "sine=frequency=330:sample_rate=44100:duration=180" \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest -f mp4 tmp-long-export.mp4
  mv tmp-long-export.mp4 long-export.mp4
fi
