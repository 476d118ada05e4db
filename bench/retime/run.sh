#!/usr/bin/env bash
# Export benchmark: wall time and peak memory of kivara-retime next to the ffmpeg
# command lines people use for the same job, on three generated clips: at 2x on
# two clips whose video is copied, at 4x on a 4K60 clip that has to be re-encoded
# (240 frames a second is above the 120 that a saved movie keeps).
#
#   a  kivara-retime --speed S --pitch keep
#   b  ffmpeg, re-encoding: setpts=PTS/S + atempo=S, default libx264 and AAC
#   c  ffmpeg, video copied: -itsscale 1/S, -c:v copy, rubberband=tempo=S, AAC
#      (Rubber Band's faster engine; not on the 4K clip, where copying is not the same job)
#   d  ffmpeg -c copy (a plain remux: the cost of reading and writing the file)
#   e  the same sound as a by hand: ffmpeg decodes the audio to WAV, Rubber Band's own tool
#      stretches it with the finer engine and the channels together, ffmpeg encodes AAC and muxes
#      it with the video copied (not on the 4K clip)
# and, on the 60 s clip, a with one core and with all of them (taskset), to show how it scales.
#
# Needs ffmpeg, ffprobe, rubberband, espeak-ng, sox, taskset and /usr/bin/time (all in
# scripts/packages.txt).
# Run `bench/retime/run.sh --help` for the options.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

build_dir="$root/build"
cache_dir="$here/.cache"
runs=3
quick=0
clips=(short long 4k)

usage() {
  cat <<EOF
Usage: bench/retime/run.sh [--build-dir DIR] [--cache-dir DIR] [--runs N] [--quick]
                           [--only short|long|4k]

Generates three test clips once (kept in the cache folder between runs):
  short  60 s, 1920x1080 at 30 fps, H.264 (libx264 veryfast, CRF 23), AAC stereo 48 kHz
         of speech (a lecture: the voice dry on the left, in a room on the right)
  long   10 min, 640x360 at 30 fps, same codecs, a band-like music mix
  4k     8 s, 3840x2160 at 60 fps, same codecs, the music mix
then times each recipe on each clip N times (median wall time, highest peak
resident memory) and prints a table, the ratios a/b, a/c, a/d, a/e and the
targets: a takes at most 0.5 of e's time on the short clip; a peaks under 100 MiB
on the short and long clips, whose video it copies, and under 1 GiB on the 4K
clip, whose video it re-encodes. The speed S is 2, or 4 on the 4K clip. On the
short clip it also times a on one core and on all of them.

  a  kivara-retime --speed S --pitch keep IN OUT
  b  ffmpeg -i IN -filter_complex "[0:v]setpts=PTS/S[v];[0:a]atempo=S[a]"
            -map "[v]" -map "[a]" -c:v libx264 -c:a aac OUT
            (at 4x: atempo=2,atempo=2, and fps=60 so that it keeps 60 frames a second)
  c  ffmpeg -itsscale 1/S -i IN -map 0:v -map 0:a -c:v copy
            -filter:a rubberband=tempo=S -c:a aac OUT
  d  ffmpeg -i IN -map 0 -c copy OUT
  e  ffmpeg -i IN -map 0:a -c:a pcm_f32le A.wav
     rubberband --fine --centre-focus --tempo S A.wav B.wav
     ffmpeg -itsscale 1/S -i IN -i B.wav -map 0:v -map 1:a -c:v copy -c:a aac -b:a 256k OUT

Options:
  --build-dir DIR   CMake build folder holding tools/kivara-retime (default: build/
                    in the repository); the tool is built there if it is missing
  --cache-dir DIR   where the generated clips are kept (default: bench/retime/.cache)
  --runs N          runs of each recipe on each clip (default: 3)
  --quick           skip recipe b on the long and 4K clips (their re-encodes take minutes)
  --only CLIP       run only the short, the long or the 4K clip
  -h, --help        show this help

Exits non-zero if a recipe fails or writes a file that does not check out; the
targets being missed is reported but is not a failure of the script.
EOF
}

script=run.sh
# shellcheck source=common.sh
source "$here/common.sh"

while [[ $# -gt 0 ]]; do
  take_common_option "$@"
  if [[ $taken -gt 0 ]]; then shift "$taken"; continue; fi
  case "$1" in
    --quick) quick=1; shift ;;
    --only) [[ $# -ge 2 ]] || die "--only needs short, long or 4k"; clips=("$2"); shift 2 ;;
    --only=*) clips=("${1#*=}"); shift ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
for c in "${clips[@]}"; do
  [[ "$c" == short || "$c" == long || "$c" == 4k ]] || die "--only takes short, long or 4k, not '$c'"
done

need_tools ffmpeg ffprobe rubberband espeak-ng sox taskset
find_retime

# ---------------------------------------------------------------- the recipes

recipes=(a b c d e)
recipe_label() {
  case $1 in
    a) echo "kivara-retime" ;;
    b) echo "ffmpeg re-encode" ;;
    c) echo "ffmpeg copy+rubberband" ;;
    d) echo "ffmpeg remux" ;;
    e) echo "wav+rubberband tool+aac" ;;
    a1) echo "kivara-retime, 1 core" ;;
  esac
}

recipe_cmd() { # recipe clip input output -> fills the array cmd
  local clip=$2 in=$3 out=$4 s video audio
  s=$(clip_speed "$clip")
  # atempo takes at most 2 in one step; at 4x ffmpeg keeps every frame unless told the rate.
  if [[ $s == 4 ]]; then video="setpts=PTS/4,fps=60"; audio="atempo=2,atempo=2"
  else video="setpts=PTS/$s"; audio="atempo=$s"; fi
  case $1 in
    a) cmd=("$retime" --speed "$s" --pitch keep "$in" "$out") ;;
    b) cmd=("${ff[@]}" -i "$in" -filter_complex "[0:v]$video[v];[0:a]$audio[a]"
            -map "[v]" -map "[a]" -c:v libx264 -c:a aac "$out") ;;
    c) cmd=("${ff[@]}" -itsscale "$(awk -v s="$s" 'BEGIN { print 1 / s }')" -i "$in" -map 0:v -map 0:a
            -c:v copy -filter:a rubberband=tempo="$s" -c:a aac "$out") ;;
    d) cmd=("${ff[@]}" -i "$in" -map 0 -c copy "$out") ;;
    e) cmd=(bash -c "set -e
            ${ff[*]} -i \"\$1\" -map 0:a -c:a pcm_f32le \"\$2.a.wav\"
            rubberband -q --fine --centre-focus --tempo $s \"\$2.a.wav\" \"\$2.b.wav\"
            ${ff[*]} -itsscale $(awk -v s="$s" 'BEGIN { print 1 / s }') -i \"\$1\" -i \"\$2.b.wav\" \\
              -map 0:v -map 1:a -c:v copy -c:a aac -b:a 256k \"\$2\"
            rm -f \"\$2.a.wav\" \"\$2.b.wav\"" recipe-e "$in" "$out") ;;
    a1) cmd=(taskset -c 0 "$retime" --speed "$s" --pitch keep "$in" "$out") ;;
  esac
}

# A result checks out when ffprobe reads a video and an audio stream from it and
# it lasts as long as it should (the input over the speed, or all of it for the remux).
check_output() {
  local out=$1 want=$2 info dur
  [[ -s "$out" ]] || { echo "no output file was written"; return 1; }
  info=$(ffprobe -v error -show_entries stream=codec_type -show_entries format=duration \
           -of default=nw=1:nk=1 "$out" 2>&1) || { echo "ffprobe cannot read it: $info"; return 1; }
  grep -qx video <<<"$info" || { echo "it has no video stream"; return 1; }
  grep -qx audio <<<"$info" || { echo "it has no audio stream"; return 1; }
  dur=$(grep -E '^[0-9.]+$' <<<"$info" | tail -n 1)
  [[ -n "$dur" ]] || { echo "it has no duration"; return 1; }
  awk -v d="$dur" -v w="$want" 'BEGIN { exit !(d > w - 0.5 && d < w + 0.5) }' \
    || { echo "it lasts ${dur} s instead of ${want} s"; return 1; }
}

work=$(mktemp -d "${TMPDIR:-/tmp}/kivara-retime-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

declare -A wall mib cpu

declare -A walls rsss cpus

# One run of a recipe on a clip; its figures join those of the recipe's other runs.
run_once() { # clip recipe run
  local clip=$1 r=$2 i=$3 in want out w c m why
  in=$(clip_path "$clip")
  want=$(clip_seconds "$clip")
  [[ $r == d ]] || want=$((want / $(clip_speed "$clip")))
  out="$work/$clip-$r-$i.mp4"
  recipe_cmd "$r" "$clip" "$in" "$out"
  printf '  %-6s %s (%s) run %d/%d ...\n' "$clip" "$r" "$(recipe_label "$r")" "$i" "$runs" >&2
  if ! time_command "$work/log.txt" "${cmd[@]}"; then
    echo "run.sh: recipe $r ($(recipe_label "$r")) failed on the $clip clip" >&2
    exit 1
  fi
  if ! why=$(check_output "$out" "$want"); then
    echo "run.sh: recipe $r ($(recipe_label "$r")) wrote a bad file on the $clip clip: $why" >&2
    exit 1
  fi
  rm -f "$out"
  read -r w c m <<<"$timed"
  walls[$clip.$r]+="$w "
  rsss[$clip.$r]+="$m "
  cpus[$clip.$r]+="$c "
}

summarize() { # clip recipe
  wall[$1.$2]=$(median <<<"${walls[$1.$2]}")
  mib[$1.$2]=$(highest_mib <<<"${rsss[$1.$2]}")
  cpu[$1.$2]=$(median <<<"${cpus[$1.$2]}")
}

# ---------------------------------------------------------------- the run

describe_run
echo "ffmpeg $(ffmpeg -hide_banner -version | head -n 1 | awk '{ print $3 }'); $runs run(s) each," \
     "median wall time, highest peak RSS"
for clip in "${clips[@]}"; do make_clip "$clip"; done

# The recipes take turns, run after run, so that a machine whose speed drifts over minutes treats them
# alike.
recipes_for() { # clip
  local r
  for r in "${recipes[@]}"; do
    if [[ $quick == 1 && $1 != short && $r == b ]]; then continue; fi
    if [[ $1 == 4k && ( $r == c || $r == e ) ]]; then continue; fi
    echo "$r"
  done
  [[ $1 != short ]] || echo a1
}
for clip in "${clips[@]}"; do
  for ((i = 1; i <= runs; i++)); do
    for r in $(recipes_for "$clip"); do run_once "$clip" "$r" "$i"; done
  done
  for r in $(recipes_for "$clip"); do summarize "$clip" "$r"; done
done

echo
printf '%-15s %-26s %8s %9s %7s\n' clip recipe "wall s" "peak MiB" "cpu %"
printf '%-15s %-26s %8s %9s %7s\n' --------------- -------------------------- -------- --------- -------
for clip in "${clips[@]}"; do
  for r in "${recipes[@]}" a1; do
    [[ $r != a1 || $clip == short ]] || continue
    [[ -n "${wall[$clip.$r]:-}" ]] || { printf '%-15s %-26s %8s %9s %7s\n' "$(clip_label "$clip")" \
      "$r $(recipe_label "$r")" skipped - -; continue; }
    printf '%-15s %-26s %8.2f %9.1f %7s\n' "$(clip_label "$clip")" "$r $(recipe_label "$r")" \
      "${wall[$clip.$r]}" "${mib[$clip.$r]}" "${cpu[$clip.$r]}"
  done
done
echo "(cpu % = user + system time over wall time; 200 means both cores busy throughout)"

ratio() { # clip recipe
  local x=${wall[$1.$2]:-}
  [[ -n "$x" ]] || { echo "n/a"; return; }
  awk -v a="${wall[$1.a]}" -v x="$x" 'BEGIN { if (x > 0) printf "%.2f", a / x; else print "n/a" }'
}

echo
printf '%-15s %6s %6s %6s %6s\n' clip a/b a/c a/d a/e
for clip in "${clips[@]}"; do
  printf '%-15s %6s %6s %6s %6s\n' "$(clip_label "$clip")" "$(ratio "$clip" b)" "$(ratio "$clip" c)" \
    "$(ratio "$clip" d)" "$(ratio "$clip" e)"
done
if [[ -n "${wall[short.a1]:-}" ]]; then
  echo
  echo "Scaling on the 60 s clip: one core ${wall[short.a1]} s, $(nproc) cores ${wall[short.a]} s" \
       "($(awk -v o="${wall[short.a1]}" -v a="${wall[short.a]}" 'BEGIN { printf "%.2f", o / a }')× faster)"
fi

echo
met=1
if [[ -n "${wall[short.a]:-}" ]]; then
  ae=$(ratio short e)
  if awk -v r="$ae" 'BEGIN { exit !(r <= 0.5) }'; then
    echo "target met:    a/e on the 60 s clip is $ae (at most 0.5)"
  else
    need=$(awk -v a="${wall[short.a]}" -v e="${wall[short.e]}" 'BEGIN { printf "%.2f s (%.0f%%)", a - 0.5 * e, 100 * (a - 0.5 * e) / a }')
    echo "target missed: a/e on the 60 s clip is $ae (at most 0.5); a is $need too slow"
    met=0
  fi
else
  echo "not measured:  the speed target (a/e at most 0.5) is set on the 60 s clip"
  met=partial
fi
for clip in "${clips[@]}"; do
  m=${mib[$clip.a]}
  [[ $clip == 4k ]] && limit=1024 || limit=100
  if awk -v m="$m" -v l="$limit" 'BEGIN { exit !(m < l) }'; then
    echo "target met:    a peaks at $m MiB on the $(clip_label "$clip") clip (under $limit)"
  else
    echo "target missed: a peaks at $m MiB on the $(clip_label "$clip") clip (under $limit)"
    met=0
  fi
done
# With --only, the memory targets are measured on one of the three clips.
[[ ${#clips[@]} -eq 3 || $met != 1 ]] || met=partial
case $met in
  1) echo "All targets met." ;;
  partial) echo "The targets measured here are met." ;;
  *) echo "Some targets missed." ;;
esac
