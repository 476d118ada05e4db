#!/usr/bin/env bash
# Generates the player tests' media with ffmpeg's synthetic sources. Usage: make-player-fixtures.sh
# OUTDIR SHARED (the shared fixtures, made first).
# Existing files are kept, so a rerun is quick.
set -euo pipefail
out=$1
shared=$(cd "$2" && pwd)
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

# The markers talk with a faint 6 kHz tick now and then in the sound, 0.07, 0.11, 0.09 and 0.13 s of the
# source apart: the ticks in a pause show where the preview's speed changed, and their uneven spacing
# tells one tick from the next however the speed changed. They stay far enough under the speech for
# the pauses to be found.
ticks="lt(mod(t,0.4),0.002)+between(mod(t,0.4),0.07,0.072)+between(mod(t,0.4),0.18,0.182)+between(mod(t,0.4),0.27,0.272)"
gen talk-ticks.mp4 -i "$shared/talk-markers.mp4" -filter_complex \
  "aevalsrc='0.02*sin(2*PI*6000*t)*($ticks)|0.02*sin(2*PI*6000*t)*($ticks)':s=48000:d=120[t];\
[0:a][t]amix=inputs=2:normalize=0:duration=first[a]" \
  -map 0:v -map "[a]" -c:v copy -c:a aac -b:a 192k -f mp4
