#!/usr/bin/env bash
# The clips the editor benchmark opens and saves: 1080p at 30 fps, H.264 (libx264 veryfast, CRF 23)
# with 160 kbit/s AAC stereo of a tone over pink noise; 10 s for the preview, 60 s for saving.
# Usage: make-editor-clips.sh OUTDIR. Existing files are kept.
set -euo pipefail
out=$1
mkdir -p "$out"
clip() {
  local name=$1 seconds=$2
  [[ -s $out/$name ]] && return 0
  ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc2=size=1920x1080:rate=30:duration=$seconds" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$seconds" \
    -f lavfi -i "anoisesrc=c=pink:r=48000:d=$seconds:a=0.1" \
    -filter_complex "[1][2]amix=inputs=2,aformat=channel_layouts=stereo[a]" -map 0:v -map "[a]" \
    -c:v libx264 -preset veryfast -crf 23 -pix_fmt yuv420p -g 60 -c:a aac -b:a 160k -f mp4 "$out/$name.tmp"
  mv "$out/$name.tmp" "$out/$name"
}
clip preview-1080p.mp4 10
clip save-1080p.mp4 60
