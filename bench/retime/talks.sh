#!/usr/bin/env bash
# Talk benchmark: what kivara-retime gains on recordings of talks, checked on the saved files.
#
#   dual mono  the 60 s 1080p lecture of run.sh at 2x, pitch kept, its voice as recorded (dry on the
#              left, a room on the right) against the same talk from one microphone on two channels
#              (AAC at 160 kbit/s). Target: the dual-mono talk takes at most 0.7 of the stereo one's
#              time, and its saved channels stay together (the side at least 55 dB under the middle).
#   silences   a 10-minute lecture (speech with pauses of 0.3 to 5 s over a room tone, 360p) at 1.5x,
#              with and without --silence-speed 4. Target: with the pauses at 4x it takes no longer
#              than without, at the same peak memory; it reports the time the pauses saved in the
#              saved file, and the time the pass that finds them takes alone (bench/silence measures
#              that pass on an hour).
#
# Median wall time, CPU use (user + system over wall) and the highest peak memory of --runs runs,
# the recipes taking turns. Needs what run.sh needs to make its clips.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build_dir="$root/build"
cache_dir="$here/.cache"
runs=3
only=

usage() {
  cat <<EOF2
Usage: bench/retime/talks.sh [--build-dir DIR] [--cache-dir DIR] [--runs N] [--only mono|silences]

Times kivara-retime on a stereo talk against the same talk in dual mono (at 2x), and on a
10-minute lecture with and without --silence-speed 4 (at 1.5x), and checks every saved file.
The clips are made once into the cache folder (default bench/retime/.cache).
EOF2
}

script=talks.sh
# shellcheck source=common.sh
source "$here/common.sh"

while [[ $# -gt 0 ]]; do
  take_common_option "$@"
  if [[ $taken -gt 0 ]]; then shift "$taken"; continue; fi
  case "$1" in
    --only) [[ $# -ge 2 ]] || die "--only needs mono or silences"; only=$2; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
[[ -z $only || $only == mono || $only == silences ]] || die "--only takes mono or silences, not '$only'"
need_tools ffmpeg ffprobe espeak-ng sox
find_retime

work=$(mktemp -d "${TMPDIR:-/tmp}/kivara-talks-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

describe_run
declare -A walls cpus rss said

# One run of a recipe; its figures join the recipe's other runs. The saved file is kept as $work/$1.mp4.
run_recipe() { # name run kivara-retime-arguments...
  local name=$1 i=$2 w c m
  shift 2
  rm -f "$work/$name.mp4"
  echo "  $name run $i/$runs ..." >&2
  time_command "$work/$name.log" "$retime" "$@" "$work/$name.mp4" || die "kivara-retime failed on $name"
  read -r w c m <<<"$timed"
  walls[$name]+="$w "; cpus[$name]+="$c "; rss[$name]+="$m "
  said[$name]=$(cat "$work/$name.log")
}

# The side of a file's stereo sound under its middle, in dB (lower: more together).
side_under_middle() {
  ffmpeg -nostdin -hide_banner -i "$1" -map 0:a:0 -af "pan=stereo|c0=0.5*c0+0.5*c1|c1=0.5*c0-0.5*c1,astats=measure_overall=RMS_level:measure_perchannel=RMS_level" \
    -f null - 2>&1 | awk '/Channel: 1/ { ch = 1 } /Channel: 2/ { ch = 2 } /RMS level dB/ && ch { rms[ch] = $NF; ch = 0 }
      END { printf "%.1f\n", rms[2] - rms[1] }'
}

report() { # name...
  local name
  printf '%-22s %8s %7s %9s\n' recipe "wall s" "cpu %" "peak MiB"
  for name in "$@"; do
    printf '%-22s %8.2f %7s %9s\n' "$name" "$(median <<<"${walls[$name]}")" "$(median <<<"${cpus[$name]}")" \
      "$(highest_mib <<<"${rss[$name]}")"
  done
}

verdict() { if awk "BEGIN { exit !($2) }"; then echo "target met:    $1"; else echo "target missed: $1"; fi; }

if [[ -z $only || $only == mono ]]; then
  make_clip short
  make_clip mono
  for ((i = 1; i <= runs; i++)); do
    run_recipe stereo "$i" --speed 2 --pitch keep "$(clip_path short)"
    run_recipe dual-mono "$i" --speed 2 --pitch keep "$(clip_path mono)"
  done
  echo
  report stereo dual-mono
  ratio=$(awk -v a="$(median <<<"${walls[dual-mono]}")" -v b="$(median <<<"${walls[stereo]}")" 'BEGIN { printf "%.2f", a / b }')
  source_side=$(side_under_middle "$(clip_path mono)")
  saved_side=$(side_under_middle "$work/dual-mono.mp4")
  echo "side under the middle: the dual-mono source ${source_side} dB, saved ${saved_side} dB;" \
       "the stereo talk saved $(side_under_middle "$work/stereo.mp4") dB"
  verdict "the dual-mono talk takes $ratio of the stereo talk's time (at most 0.7)" "$ratio <= 0.7"
  verdict "the saved dual-mono channels are ${saved_side#-} dB apart (at least 55)" "$saved_side <= -55"
  echo
fi

if [[ -z $only || $only == silences ]]; then
  make_clip lecture
  for ((i = 1; i <= runs; i++)); do
    run_recipe plain "$i" --speed 1.5 --pitch keep "$(clip_path lecture)"
    run_recipe silences "$i" --speed 1.5 --silence-speed 4 --pitch keep "$(clip_path lecture)"
  done
  echo
  report plain silences
  echo "kivara-retime said: ${said[silences]}"
  plain_s=$(duration "$work/plain.mp4")
  short_s=$(duration "$work/silences.mp4")
  echo "saved: $plain_s s plainly, $short_s s with the pauses at 4x"
  ratio=$(awk -v a="$(median <<<"${walls[silences]}")" -v b="$(median <<<"${walls[plain]}")" 'BEGIN { printf "%.2f", a / b }')
  verdict "with the pauses at 4x the export takes $ratio of the plain one's time (at most 1)" "$ratio <= 1"
  verdict "its peak memory is $(highest_mib <<<"${rss[silences]}") MiB against $(highest_mib <<<"${rss[plain]}") (at most 5 % more)" \
    "$(highest_mib <<<"${rss[silences]}") <= 1.05 * $(highest_mib <<<"${rss[plain]}")"
  "${ff[@]}" -v error -i "$work/silences.mp4" -enc_time_base -1 -f null - 2>"$work/decode.txt" || true
  [[ ! -s "$work/decode.txt" ]] || die "the saved lecture does not decode cleanly: $(head -n 3 "$work/decode.txt")"
fi
