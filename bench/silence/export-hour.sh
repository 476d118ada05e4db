#!/usr/bin/env bash
# What playing the pauses faster costs an hour-long export: kivara-retime at 1.5x on an hour of stereo
# talk (make-talk.sh's 110 sentences, about ten minutes, repeated to an hour; 720p30 H.264, AAC at
# 160 kbit/s), with and without --silence-speed 4, the two taking turns. Target: with the pauses at 4x
# the export takes at most the plain export's time.
#
# Reports each run's wall time and CPU time (user + system, from /usr/bin/time) and the machine's load
# before it, then the medians; other work on the machine shows in the wall times far more than in the
# CPU times. Checks that the saved files decode cleanly in their own time base.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build_dir="$root/build"
cache_dir="$here/.cache"
runs=3

usage() {
  cat <<EOF
Usage: bench/silence/export-hour.sh [--build-dir DIR] [--cache-dir DIR] [--runs N]

Times kivara-retime --speed 1.5 on an hour-long talk with and without --silence-speed 4, N runs of
each in turn (default 3). The talk is made once into the cache folder (default bench/silence/.cache).
EOF
}

script=export-hour.sh
# shellcheck source=../retime/common.sh
source "$root/bench/retime/common.sh"

while [[ $# -gt 0 ]]; do
  take_common_option "$@"
  if [[ $taken -gt 0 ]]; then shift "$taken"; continue; fi
  case "$1" in
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
need_tools ffmpeg ffprobe espeak-ng sox
find_retime

hour="$cache_dir/talk-hour-720p-v1.mp4"
if [[ ! -s $hour ]]; then
  mkdir -p "$cache_dir"
  echo "Making the hour-long talk (once, a few minutes) ..."
  bash "$root/scripts/make-talk.sh" --sentences 110 --tone pink --tone-level -50 "$hour.wav" /dev/null
  # A minute of picture, repeated without encoding it again.
  "${ff[@]}" -f lavfi -i "testsrc2=s=1280x720:r=30:d=60" -c:v libx264 -preset veryfast -crf 23 \
    -pix_fmt yuv420p -f mp4 "$hour.video.mp4"
  "${ff[@]}" -stream_loop -1 -i "$hour.video.mp4" -stream_loop -1 -i "$hour.wav" -t 3600 -map 0:v -map 1:a \
    -c:v copy -c:a aac -b:a 160k -ar 48000 -movflags +faststart -f mp4 "$hour.part"
  rm -f "$hour.wav" "$hour.video.mp4"
  mv "$hour.part" "$hour"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kivara-export-hour.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
describe_run

declare -A walls cpus
for ((i = 1; i <= runs; i++)); do
  for recipe in plain silences; do
    extra=()
    [[ $recipe == silences ]] && extra=(--silence-speed 4)
    rm -f "$work/$recipe.mp4"
    load=$(cut -d' ' -f1 /proc/loadavg)
    time_command "$work/$recipe.log" "$retime" --speed 1.5 "${extra[@]}" "$hour" "$work/$recipe.mp4" \
      || die "kivara-retime failed on the $recipe run"
    read -r w c _ <<<"$timed"
    cpu=$(awk -v w="$w" -v c="$c" 'BEGIN { printf "%.1f", w * c / 100 }')
    walls[$recipe]+="$w "
    cpus[$recipe]+="$cpu "
    printf '  run %d %-8s %7.1f s wall %7.1f s CPU (load before: %s)\n' "$i" "$recipe" "$w" "$cpu" "$load"
  done
done
echo "kivara-retime said: $(cat "$work/silences.log")"
for recipe in plain silences; do
  "${ff[@]}" -v error -i "$work/$recipe.mp4" -enc_time_base -1 -f null - 2>"$work/decode.txt" || true
  [[ ! -s "$work/decode.txt" ]] || die "the $recipe file does not decode cleanly: $(head -n 3 "$work/decode.txt")"
done
plain_wall=$(median <<<"${walls[plain]}") plain_cpu=$(median <<<"${cpus[plain]}")
fast_wall=$(median <<<"${walls[silences]}") fast_cpu=$(median <<<"${cpus[silences]}")
echo "medians: plain $plain_wall s wall, $plain_cpu s CPU; pauses at 4x $fast_wall s wall, $fast_cpu s CPU"
ratio=$(awk -v a="$fast_wall" -v b="$plain_wall" 'BEGIN { printf "%.3f", a / b }')
cpu_ratio=$(awk -v a="$fast_cpu" -v b="$plain_cpu" 'BEGIN { printf "%.3f", a / b }')
echo "with the pauses at 4x: $ratio of the plain export's wall time, $cpu_ratio of its CPU time (target: at most 1)"
