#!/usr/bin/env bash
# Batch benchmark: kivara-retime's batch form on ten copies of the 60 s 1080p clip of run.sh
# against the same ten files retimed one by one by the one-file form in a shell loop:
#
#   loop   for f in IN/*.mp4; do kivara-retime --speed 2 --pitch keep "$f" OUT/...; done
#   batch  kivara-retime --speed 2 --pitch keep IN/*.mp4 --output-dir OUT
#
# Reports the median wall time, the CPU use (user + system over wall; 200 % is both cores of this
# machine busy) and the highest peak resident memory (/usr/bin/time -v), and the targets: the batch
# keeps the cores busy (CPU use at least 180 % on 2 cores, 90 % a core in general), is never slower
# than the loop, and peaks under 200 MiB.
#
# Needs what run.sh needs to make its clip (ffmpeg, ffprobe, espeak-ng, sox) and /usr/bin/time.
# Run `bench/retime/batch.sh --help` for the options.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

build_dir="$root/build"
cache_dir="$here/.cache"
runs=3
files=10

usage() {
  cat <<EOF2
Usage: bench/retime/batch.sh [--build-dir DIR] [--cache-dir DIR] [--runs N] [--files N]

Makes run.sh's 60 s 1920x1080 clip once (in the same cache folder), copies it N times
(default 10), and times N files retimed at 2x with the pitch kept by one batch command
against a shell loop of the one-file form, each --runs times (default 3).

Options:
  --build-dir DIR   CMake build folder holding tools/kivara-retime (default: build/ in
                    the repository); the tool is built there if it is missing
  --cache-dir DIR   where the generated clip is kept (default: bench/retime/.cache)
  --runs N          runs of each (default: 3)
  --files N         files in the batch (default: 10)
  -h, --help        show this help

Exits non-zero if a run fails or writes a file that does not check out; a missed target
is reported but is not a failure of the script.
EOF2
}

script=batch.sh
# shellcheck source=common.sh
source "$here/common.sh"

while [[ $# -gt 0 ]]; do
  take_common_option "$@"
  if [[ $taken -gt 0 ]]; then shift "$taken"; continue; fi
  case "$1" in
    --files) [[ $# -ge 2 ]] || die "--files needs a number"; files=$2; shift 2 ;;
    --files=*) files=${1#*=}; shift ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
[[ "$files" =~ ^[1-9][0-9]*$ ]] || die "--files must be a positive whole number, not '$files'"

need_tools ffmpeg ffprobe espeak-ng sox
find_retime
make_clip short
speed=$(clip_speed short)
want=$(($(clip_seconds short) / speed))

work=$(mktemp -d "${TMPDIR:-/tmp}/kivara-batch-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
mkdir "$work/in"
for ((i = 1; i <= files; i++)); do
  cp "$(clip_path short)" "$work/in/$(printf 'lecture %02d.mp4' "$i")"
done

check_outputs() { # folder -> fails unless it holds `files` good retimed copies
  local n=0 out dur
  for out in "$1"/*.mp4; do
    [[ -s "$out" ]] || continue
    dur=$(ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$out")
    awk -v d="$dur" -v w="$want" 'BEGIN { exit !(d > w - 0.5 && d < w + 0.5) }' \
      || { echo "$out lasts $dur s instead of $want s"; return 1; }
    n=$((n + 1))
  done
  [[ $n == "$files" ]] || { echo "$n files were written instead of $files"; return 1; }
  [[ -z $(find "$1" -name '.kivara-*') ]] || { echo "a scratch file was left behind"; return 1; }
}

declare -A walls cpus rss
run_form() { # loop|batch run
  local form=$1 out="$work/out-$1"
  rm -rf "$out"; mkdir "$out"
  echo "  $form run $2/$runs ..." >&2
  if [[ $form == loop ]]; then
    cmd=(bash -c 'for f in "$2"/*.mp4; do "$1" --speed "$3" --pitch keep "$f" "$4/$(basename "$f" .mp4)-x.mp4" || exit; done' \
      loop "$retime" "$work/in" "$speed" "$out")
  else
    cmd=("$retime" --speed "$speed" --pitch keep "$work/in"/*.mp4 --output-dir "$out")
  fi
  time_command "$work/log.txt" "${cmd[@]}" || { echo "batch.sh: the $form failed" >&2; exit 1; }
  why=$(check_outputs "$out") || { echo "batch.sh: the $form wrote bad files: $why" >&2; exit 1; }
  read -r w c m <<<"$timed"
  walls[$form]+="$w "; cpus[$form]+="$c "; rss[$form]+="$m "
}

describe_run
echo "$files copies of the $(clip_label short) clip at ${speed}x, pitch kept; $runs run(s) each, alternating"
for ((r = 1; r <= runs; r++)); do
  run_form loop "$r"
  run_form batch "$r"
done
echo "Load average after the run: $(cut -d' ' -f1-3 /proc/loadavg)"

declare -A wall cpu mib
for form in loop batch; do
  wall[$form]=$(median <<<"${walls[$form]}")
  cpu[$form]=$(median <<<"${cpus[$form]}")
  mib[$form]=$(highest_mib <<<"${rss[$form]}")
done

echo
printf '%-6s %8s %7s %9s\n' form "wall s" "cpu %" "peak MiB"
for form in loop batch; do
  printf '%-6s %8.2f %7s %9s\n' "$form" "${wall[$form]}" "${cpu[$form]}" "${mib[$form]}"
done
ratio=$(awk -v b="${wall[batch]}" -v l="${wall[loop]}" 'BEGIN { printf "%.2f", b / l }')
echo "batch/loop wall time: $ratio (each run: loop ${walls[loop]}s; batch ${walls[batch]}s)"

echo
busy=$(( $(nproc) * 90 ))
verdict() { if awk "BEGIN { exit !($2) }"; then echo "target met:    $1"; else echo "target missed: $1"; fi; }
verdict "the batch's CPU use is ${cpu[batch]} % (at least $busy %)" "${cpu[batch]} >= $busy"
verdict "the batch takes $ratio of the loop's time (at most 1)" "$ratio <= 1"
verdict "the batch peaks at ${mib[batch]} MiB (under 200)" "${mib[batch]} < 200"
