#!/usr/bin/env bash
# Generates the player tests' media with ffmpeg's synthetic sources. Usage: make-player-fixtures.sh OUTDIR.
# Existing files are kept, so a rerun is quick.
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"

gen() {
  local name=$1; shift
  [[ -s $name ]] && return 0
  ffmpeg -hide_banner -loglevel error -y "$@" "tmp-$name"
  mv "tmp-$name" "$name"
}

# 4 s at 10 frames per second, so that times on the tenth of a second are frame times, with a
# steady 1 kHz tone whose pitch the audio tests measure.
gen tone.mp4 -f lavfi -i "testsrc2=size=160x120:rate=10:duration=4" \
  -f lavfi -i "sine=frequency=1000:sample_rate=48000:duration=4" \
  -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 10 -c:a aac -b:a 96k -shortest -f mp4

# A 4:3 picture, orange over blue, for checking orientation, colour and letter-boxing on screen.
gen halves.mp4 -f lavfi -i "color=c=0xE07020:size=320x120:rate=25:duration=2" \
  -f lavfi -i "color=c=0x2050D0:size=320x120:rate=25:duration=2" \
  -filter_complex "[0:v][1:v]vstack" -c:v libx264 -preset ultrafast -pix_fmt yuv420p -f mp4

# Bytes that no demuxer recognises.
[[ -s garbage.mp4 ]] || head -c 65536 /dev/urandom > garbage.mp4
