#!/usr/bin/env bash
# A clip like the ones people retime: 10 s of 1280x720 at 30 fps, H.264 with AAC stereo sound.
# Usage: make-bench-video.sh OUTFILE. An existing file is kept.
set -euo pipefail
out=$1
[[ -s $out ]] && exit 0
mkdir -p "$(dirname "$out")"
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "testsrc2=size=1280x720:rate=30:duration=10" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=10" \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 60 -c:a aac -ac 2 -b:a 128k -shortest -f mp4 "$out.tmp"
mv "$out.tmp" "$out"
