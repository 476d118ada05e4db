#!/usr/bin/env bash
# Captions benchmark: what the caption files beside an hour-long talk add to its export.
#
#   step    the caption step alone (kivara-bench-captions): reading three caption files of 1,500 cues
#           each (SubRip, WebVTT, ASS), moving every cue through an hour's map of speech at 1.5x and
#           pauses at 4x, writing each under a scratch name and putting it in place; median of 20
#   export  kivara-retime --speed 1.5 --silence-speed 4 on the hour-long talk with those three files
#           beside it, against the same with --no-captions, the two taking turns; every saved caption
#           file is checked (1,500 cues, the last ending inside the saved video)
#
# Target: the captions add no measurable time to the export (the difference of the medians within
# the spread of the runs). The talk is bench/retime's 10-minute lecture six times over (copied, not
# encoded again), made once into the cache folder.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build_dir="$root/build"
cache_dir="$root/bench/retime/.cache"
runs=3
only=
cues=1500

usage() {
  cat <<EOF2
Usage: bench/captions/run.sh [--build-dir DIR] [--cache-dir DIR] [--runs N] [--only step|export]

Times the caption step alone, then kivara-retime on an hour-long talk at 1.5x with its pauses at 4x,
with its three caption files (1,500 cues each) and with --no-captions, N runs each (default 3; an
export of the hour takes a few minutes on two cores). The talk is made once into the cache folder
(default bench/retime/.cache, shared with bench/retime).
EOF2
}

script=captions.sh
# shellcheck source=../retime/common.sh
source "$root/bench/retime/common.sh"

while [[ $# -gt 0 ]]; do
  take_common_option "$@"
  if [[ $taken -gt 0 ]]; then shift "$taken"; continue; fi
  case "$1" in
    --only) [[ $# -ge 2 ]] || die "--only needs step or export"; only=$2; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
[[ -z $only || $only == step || $only == export ]] || die "--only takes step or export, not '$only'"
need_tools ffmpeg ffprobe espeak-ng sox
find_retime
bench="$build_dir/bench/captions/kivara-bench-captions"
if [[ ! -x $bench ]]; then
  cmake --build "$build_dir" --target kivara-bench-captions -j2 >/dev/null || die "building kivara-bench-captions failed"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kivara-captions-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# The hour: the lecture clip six times over, its streams copied.
make_clip lecture
hour="$cache_dir/lecture-1h-v1.mp4"
if [[ ! -s $hour ]]; then
  echo "Making the hour-long talk (once) ..."
  "${ff[@]}" -stream_loop 5 -i "$(clip_path lecture)" -c copy -movflags +faststart -f mp4 "$hour.part"
  mv "$hour.part" "$hour"
fi
seconds=$(duration "$hour")
ln -s "$hour" "$work/talk.mp4"

# The captions: a cue every 2.4 s for 2 s, two lines of text, as a lecture's captions run.
awk -v n="$cues" -v d="$seconds" -v dir="$work" '
  function t(s, mark, digits,   h, m, f) {
    h = int(s / 3600); m = int(s / 60) % 60
    f = digits == 3 ? sprintf("%03d", int(s * 1000 + 0.5) % 1000) : sprintf("%02d", int(s * 100 + 0.5) % 100)
    return sprintf(digits == 3 ? "%02d:%02d:%02d%s%s" : "%d:%02d:%02d%s%s", h, m, int(s) % 60, mark, f)
  }
  BEGIN {
    srt = dir "/talk.en.srt"; vtt = dir "/talk.de.vtt"; ass = dir "/talk.fr.ass"
    printf "WEBVTT\n\n" > vtt
    printf "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize\r\nStyle: Default,Arial,48\r\n\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n" > ass
    step = (d - 3) / n
    for (i = 1; i <= n; i++) {
      a = (i - 1) * step + 0.5; b = a + 2
      printf "%d\r\n%s --> %s\r\nSentence %d of the lecture, as the speaker says it,\r\n<i>and its second line</i>\r\n\r\n", i, t(a, ",", 3), t(b, ",", 3), i > srt
      printf "c%d\n%s --> %s line:85%%\n<v Speaker>Satz %d des Vortrags, wie ihn der Redner sagt,\nund seine zweite Zeile\n\n", i, t(a, ".", 3), t(b, ".", 3), i > vtt
      printf "Dialogue: 0,%s,%s,Default,,0,0,0,,{\\i1}Phrase %d{\\i0} de la conférence,\\Net sa seconde ligne\r\n", t(a, ".", 2), t(b, ".", 2), i > ass
    }
  }'

describe_run
echo "Talk: $(clip_label lecture) six times over, ${seconds%.*} s; captions: $(du -ch "$work"/talk.*.??? | tail -n 1 | cut -f1) in three files of $cues cues"

if [[ $only != export ]]; then
  echo "== The caption step alone"
  "$bench" "$work/talk.en.srt" "$work/talk.de.vtt" "$work/talk.fr.ass"
fi
[[ $only == step ]] && exit 0

# The cues of a saved caption file, and where the last one ends, in seconds.
cue_count() { grep -cE -- '--> |^Dialogue:' "$1"; }
last_end() {
  grep -E -- '--> |^Dialogue:' "$1" | tail -n 1 | sed -E 's/^Dialogue: [^,]*,[^,]*,([^,]*),.*/\1/; s/.*--> ([0-9:.,]+).*/\1/' |
    tr ',' '.' | awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }'
}

declare -A walls cpus rss work_s
for i in $(seq "$runs"); do
  for recipe in captions none; do
    rm -f "$work"/saved*
    options=()
    [[ $recipe == none ]] && options=(--no-captions)
    echo "  $recipe run $i/$runs ..." >&2
    time_command "$work/$recipe.log" "$retime" --speed 1.5 --silence-speed 4 "${options[@]}" "$work/talk.mp4" \
      "$work/saved.mp4" || die "kivara-retime failed ($recipe)"
    read -r w c m <<<"$timed"
    walls[$recipe]+="$w "; cpus[$recipe]+="$c "; rss[$recipe]+="$m "
    # CPU seconds (user + system) move less than the wall time when the machine is shared.
    work_s[$recipe]+="$(awk -F': ' '/User time/ { u = $2 } /System time/ { s = $2 } END { printf "%.1f", u + s }' \
      "$work/$recipe.log.time") "
    saved=$(duration "$work/saved.mp4")
    if [[ $recipe == captions ]]; then
      for f in "$work"/saved.{en.srt,de.vtt,fr.ass}; do
        [[ $(cue_count "$f") == "$cues" ]] || die "$f has $(cue_count "$f") cues, not $cues"
        awk -v e="$(last_end "$f")" -v s="$saved" 'BEGIN { exit !(e > 0 && e <= s) }' \
          || die "$f's last cue ends at $(last_end "$f") s, outside the saved $saved s"
      done
      said=$(cat "$work/$recipe.log")
    else
      [[ -z $(find "$work" -name 'saved.*.???') ]] || die "--no-captions saved captions"
    fi
  done
done

echo "== kivara-retime --speed 1.5 --silence-speed 4 on the hour ($runs runs each, taking turns)"
echo "   $said"
range() { tr ' ' '\n' | grep . | sort -g | sed -n '1p;$p' | paste -sd '-'; }
printf '%-10s %8s %17s %8s %17s %9s\n' recipe "wall s" "(all runs)" "CPU s" "(all runs)" "peak MiB"
for recipe in captions none; do
  printf '%-10s %8s %17s %8s %17s %9s\n' "$recipe" "$(median <<<"${walls[$recipe]}")" \
    "$(range <<<"${walls[$recipe]}")" "$(median <<<"${work_s[$recipe]}")" "$(range <<<"${work_s[$recipe]}")" \
    "$(highest_mib <<<"${rss[$recipe]}")"
done
for measure in walls work_s; do
  declare -n runs_of=$measure
  awk -v a="$(median <<<"${runs_of[captions]}")" -v b="$(median <<<"${runs_of[none]}")" -v m="$measure" \
    'BEGIN { printf "captions - none, %s: %+.2f s (%+.2f %%)\n", m == "walls" ? "wall" : "CPU", a - b, 100 * (a - b) / b }'
done
