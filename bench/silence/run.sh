#!/usr/bin/env bash
# The pause finder's benchmark: the pauses it finds in talks whose pauses are known (room tones, quiet
# and loud voices, a music bed), none in music, one over a silent track; and the time its level pass
# takes on an hour-long lecture with stereo AAC, wall and CPU, one part against the parts the machine
# chooses.
#
# Needs ffmpeg, espeak-ng, sox and /usr/bin/time (scripts/packages.txt). Fixtures are made once into
# bench/silence/.cache. Run `bench/silence/run.sh --help` for the options.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
cache_dir="$here/.cache"
bench=
build_dir="$root/build"
runs=3
only=
rules=()

usage() {
  cat <<EOF
Usage: bench/silence/run.sh [--bench PROGRAM] [--build-dir DIR] [--cache-dir DIR] [--runs N]
                            [--only accuracy|time] [--rule NAME=VALUE]...

accuracy  for each fixture, the strongest beat under its quiet runs and how many lie over one (a
          music bed's), the pauses found against the true ones: how many of those of at least
          0.5 s were found, how many shorter ones, how many found pauses lie in speech, how far inside
          the true pause the found one starts and ends (ms, min/median/max; negative: in the word);
          then the spans sped up at 1×, 1.5× and 2×, the speech inside them (must be 0) and the
          nearest word to any of them
time      N level passes over an hour of stereo AAC (160 kbit/s, 48 kHz, with a 320x180 video),
          in one part and in the parts the machine chooses: wall and CPU seconds, from the program
          and from /usr/bin/time. Target: at most 5 s.
--rule    overrides one of the finder's rules (PauseRules), e.g. --rule aboveFloor=6
EOF
}

while [[ $# -gt 0 ]]; do
  case $1 in
  --bench) bench=$2; shift 2 ;;
  --build-dir) build_dir=$2; shift 2 ;;
  --cache-dir) cache_dir=$2; shift 2 ;;
  --runs) runs=$2; shift 2 ;;
  --only) only=$2; shift 2 ;;
  --rule) rules+=(--rule "$2"); shift 2 ;;
  -h | --help) usage; exit 0 ;;
  *) usage >&2; exit 2 ;;
  esac
done
if [[ -z $bench ]]; then
  bench="$build_dir/bench/silence/kivara-bench-silence"
  [[ -x $bench ]] || cmake --build "$build_dir" --target kivara-bench-silence -j2 >/dev/null
fi
mkdir -p "$cache_dir"
ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }

# name: the options of make-talk.sh. The file names carry the recipe's version: change it, bump it.
# The first ten have a steady room tone (two under a music bed); the rest are rooms as real recordings
# have them.
talks=(
  "clean:--tone none"
  "pink-60:--tone pink --tone-level -60"
  "pink-45:--tone pink --tone-level -45"
  "brown-45:--tone brown --tone-level -45"
  "pink-35:--tone pink --tone-level -35"
  "brown-35:--tone brown --tone-level -35"
  "quiet:--peak -27 --tone pink --tone-level -60"
  "loud:--peak -0.1 --tone brown --tone-level -40"
  "music-bed:--tone pink --tone-level -60 --bed 18"
  "music-bed-30:--tone pink --tone-level -60 --bed 30"
  "wandering:--tone pink --tone-under 25 --wander 5"
  "air-conditioner:--tone pink --tone-level -60 --cycle -45"
  "hum-hiss:--tone white --tone-under 40 --hum -32"
  "gated:--tone pink --tone-under 25 --gate"
  "breaths:--tone pink --tone-under 30 --breaths 20"
  "under-15:--tone pink --tone-under 15"
  "phone:--tone pink --tone-under 25 --band phone"
  "drift:--tone pink --tone-level -55 --drift 10"
  "aac-64k:--tone pink --tone-under 22 --wander 3"
  "room:--tone brown --tone-under 20 --wander 4 --hum -42 --breaths 22"
)
# Conversations whose quieter voices are speech (make-conversation.sh: VOICE:DB[:PATH] turns, the
# first the main voice): a lecturer with a listener's question from across the room, an interview
# with a guest farther from the microphone, a meeting of three, a remote participant through a laptop.
conversations=(
  "question-15:--repeat 4 --turns en-us+m3:0,en-us+m3:0,en-gb+f3:-15:far,en-us+m3:0"
  "question-20:--repeat 4 --turns en-us+m3:0,en-us+m3:0,en-gb+f3:-20:far,en-us+m3:0"
  "question-25:--repeat 4 --turns en-us+m3:0,en-us+m3:0,en-gb+f3:-25:far,en-us+m3:0"
  "question-30:--repeat 4 --turns en-us+m3:0,en-us+m3:0,en-us+m1:-30:far,en-us+m3:0"
  "interview-15:--repeat 8 --turns en-gb+f3:0,en-us+m3:-15"
  "meeting-3:--repeat 5 --turns en-us+m3:0,en-gb+f2:-10:far,en-us+m1:-20:far"
  "remote:--repeat 8 --turns en-us+f3:0,en-gb+m3:-12:speaker"
)
# AAC's bit rate where it is not a camera's 160 kbit/s.
declare -A bit_rate=([aac-64k]=64k)
# Real recordings (../shared/real-speech, beside the repository, where present) and their true pauses,
# read off their levels (see bench/README.md).
real_dir=$(cd "$root/.." && pwd)/shared/real-speech
reals=(harvard-1-10 osr34_8k meeting-first15)

encode() { # WAV OUT [BITRATE]: AAC in MP4, as a camera or a screen recorder writes it
  ff -i "$1" -c:a aac -b:a "${3:-160k}" -ar 48000 -f mp4 "$2.part" && mv "$2.part" "$2"
}

make_fixtures() {
  local entry name options
  for entry in "${talks[@]}"; do
    name=${entry%%:*} options=${entry#*:}
    [[ -s $cache_dir/talk-$name-v1.mp4 ]] && continue
    echo "Making talk-$name (once) ..."
    # shellcheck disable=SC2086
    bash "$root/scripts/make-talk.sh" $options "$cache_dir/talk.wav" "$cache_dir/talk-$name-v1.txt"
    encode "$cache_dir/talk.wav" "$cache_dir/talk-$name-v1.mp4" "${bit_rate[$name]:-160k}"
  done
  for entry in "${conversations[@]}"; do
    name=${entry%%:*} options=${entry#*:}
    [[ -s $cache_dir/talk-$name-v1.mp4 ]] && continue
    echo "Making talk-$name (once) ..."
    # shellcheck disable=SC2086
    bash "$root/scripts/make-conversation.sh" $options "$cache_dir/talk.wav" "$cache_dir/talk-$name-v1.txt"
    encode "$cache_dir/talk.wav" "$cache_dir/talk-$name-v1.mp4"
  done
  for name in "${reals[@]}"; do
    [[ -s $real_dir/$name.wav && ! -s $cache_dir/real-$name-v1.mp4 ]] || continue
    # At the recording's own rate, as a phone or a conference tool keeps it.
    ff -i "$real_dir/$name.wav" -c:a aac -b:a 64k -f mp4 "$cache_dir/real-$name-v1.mp4"
  done
  for kind in band speech; do
    [[ -s $cache_dir/$kind-v1.mp4 ]] && continue
    bash "$root/scripts/make-sound.sh" "$kind" 120 "$cache_dir/$kind.wav"
    encode "$cache_dir/$kind.wav" "$cache_dir/$kind-v1.mp4"
  done
  [[ -s $cache_dir/zeros-v1.mp4 ]] || ff -f lavfi -i "anullsrc=r=48000:cl=stereo:d=60" -c:a aac -f mp4 \
    "$cache_dir/zeros-v1.mp4"
  for tone in pink-60 brown-45; do
    [[ -s $cache_dir/tone-$tone-v1.mp4 ]] && continue
    ff -f lavfi -i "anoisesrc=c=${tone%-*}:r=48000:seed=3:d=60" -af "pan=stereo|c0=c0|c1=c0" "$cache_dir/tone.wav"
    rms=$(sox "$cache_dir/tone.wav" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')
    gain=$(awk -v r="$rms" -v t="-${tone#*-}" 'BEGIN { printf "%.3f", t - 20 * log(r) / log(10) }')
    sox -V1 "$cache_dir/tone.wav" "$cache_dir/tone-gain.wav" gain "$gain"
    encode "$cache_dir/tone-gain.wav" "$cache_dir/tone-$tone-v1.mp4"
  done
  rm -f "$cache_dir"/*.wav
}

make_hour() {
  local hour="$cache_dir/lecture-1h-v1.mp4"
  [[ -s $hour ]] && return 0
  echo "Making the hour-long lecture (once, a few minutes) ..."
  bash "$root/scripts/make-talk.sh" --sentences 48 --tone pink --tone-level -50 "$cache_dir/hour.wav" /dev/null
  ff -f lavfi -i "testsrc2=s=320x180:r=30:d=3600" -stream_loop -1 -i "$cache_dir/hour.wav" -t 3600 \
    -map 0:v -map 1:a -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 160k -ar 48000 \
    -f mp4 "$hour.part"
  mv "$hour.part" "$hour"
  rm -f "$cache_dir/hour.wav"
}

if [[ $only != time ]]; then
  make_fixtures
  echo "== Pauses found against the true ones"
  {
    for entry in "${talks[@]}" "${conversations[@]}"; do
      name=${entry%%:*}
      "$bench" pauses "$cache_dir/talk-$name-v1.mp4" "$cache_dir/talk-$name-v1.txt" "${rules[@]}"
    done
    for name in "${reals[@]}"; do
      [[ -s $cache_dir/real-$name-v1.mp4 ]] || { echo "real-$name: not found in $real_dir" >&2; continue; }
      "$bench" pauses "$cache_dir/real-$name-v1.mp4" "$here/real/$name.txt" "${rules[@]}"
    done
    for f in band speech zeros tone-pink-60 tone-brown-45; do
      "$bench" pauses "$cache_dir/$f-v1.mp4" "${rules[@]}"
    done
  } | tee "$cache_dir/accuracy.txt"
  # The talks without the music bed, summed; the bed and the music on their own.
  awk '
    /^talk-/ { bed = /music-bed/ }
    /^talk-/ && !bed {
      match($0, /true ≥ [0-9.]+ s: [0-9]+/); split(substr($0, RSTART, RLENGTH), a, " "); truth += a[5]
      match($0, /, found [0-9]+/); split(substr($0, RSTART, RLENGTH), b, " "); found += b[3]
      match($0, /shorter found [0-9]+/); split(substr($0, RSTART, RLENGTH), c, " "); shorter += c[3]
      match($0, /in speech [0-9]+/); split(substr($0, RSTART, RLENGTH), d, " "); wrong += d[3]
    }
    /^  at / && !bed {
      speed = $2; sub(/:$/, "", speed); spans[speed] += $3; secs[speed] += $5; speech[speed] += $9
      split($0, e, "margins: "); split(e[2], f, " "); more[speed] += f[1]; moresecs[speed] += f[3]
    }
    /^(talk-music-bed|band|speech)-/ {
      match($0, /[0-9]+ pauses found/); pauses = substr($0, RSTART, RLENGTH)
      match($0, /[0-9]+ over a beat/); other = other " " $1 " " pauses " (" substr($0, RSTART, RLENGTH) ")"
    }
    END {
      printf "Talks: %d of %d true pauses of 0.5 s or more found, %d shorter ones, %d found in speech\n", found, truth, shorter, wrong
      split("1.0× 1.5× 2.0×", order, " ")
      for (i = 1; i <= 3; i++) {
        s = order[i]
        printf "  at %s %d spans, %.1f s sped up, %d ms of speech in them; minimum before the margins: %d spans, %.1f s\n", s, spans[s], secs[s], speech[s], more[s], moresecs[s]
      }
      printf "Sound that must have none:%s\n", other
    }' "$cache_dir/accuracy.txt"
fi

if [[ $only != accuracy ]]; then
  make_hour
  echo "== Level pass over an hour of stereo AAC ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
  for parts in 1 0; do
    label=$([[ $parts == 1 ]] && echo "one part" || echo "parts as the machine chooses")
    echo "-- $label"
    for ((run = 1; run <= runs; run++)); do
      /usr/bin/time -f "   process: %e s wall, %U s user + %S s system, %M KiB peak" \
        "$bench" time "$cache_dir/lecture-1h-v1.mp4" --parts "$parts"
    done
  done
fi
