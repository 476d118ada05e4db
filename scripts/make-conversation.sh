#!/usr/bin/env bash
# Makes a conversation with known pauses, for the tests and benchmark of the pause finder: turns
# spoken by espeak-ng, each voice at its own level and through its own path to the microphone (near
# it, far across a room, or through a small loudspeaker), each turn trimmed to its first and last
# sound and followed by a pause that cycles from 0.4 to 3 s; a float WAV at 48 kHz, the same sound on
# both channels (one microphone), over a pink room tone.
#
#   make-conversation.sh [options] OUT.wav PAUSES.txt
#     --turns LIST       the turns, in order, comma-separated, each VOICE:DB[:PATH]: the voice's
#                        espeak-ng name, its level in dB against the first turn's (0: as loud; -20:
#                        20 dB under), and how it reaches the microphone:
#                          near     dry (the default)
#                          far      across a room: duller (low-passed at 2.5 kHz) and reverberant
#                          speaker  through a laptop's loudspeaker: 300-3400 Hz
#     --repeat N         the turns said N times over (default 1), the sentences going on
#     --peak DB          the loudest voice's peak in dBFS before the room (default -3)
#     --tone-level DB    the room tone's RMS in dBFS (default -62)
#
# PAUSES.txt gets one line per true pause, `first end` in sample frames at 48 kHz (end excluded), from
# the end of one turn's dry sound to the start of the next; a far voice's reverberation runs on into
# the pause, as a room's does. Every frame outside them belongs to a turn. Needs espeak-ng, sox and
# ffmpeg. The same arguments always make the same sound.
set -euo pipefail

turns= repeat=1 peak=-3 tone_level=-62
while [[ $# -gt 2 ]]; do
  case $1 in
  --turns) turns=$2 ;;
  --repeat) repeat=$2 ;;
  --peak) peak=$2 ;;
  --tone-level) tone_level=$2 ;;
  *) echo "make-conversation.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
[[ $# -eq 2 && -n $turns ]] || { echo "usage: make-conversation.sh --turns LIST [options] OUT.wav PAUSES.txt" >&2; exit 2; }
out=$1 truth=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }

texts=(
  "Good morning everyone, and welcome back to the second lecture of this course."
  "Excuse me, could you say again what a sample is? I did not quite follow."
  "Of course. A sample is one measurement of the air pressure, stored as a number."
  "And how many of those does a camera take every second?"
  "Forty eight thousand, in most video cameras."
  "So when we play them faster, the voice goes up, like a cartoon?"
  "Exactly. If we want it shorter but natural, we need something smarter."
  "I see. Is that what the phase vocoder does, then?"
  "Yes. It cuts the sound into frames and moves them apart, keeping their phases consistent."
  "Thank you, that helps. One more question, if I may."
  "Please, go ahead. There is plenty of time left."
  "Does the same trick work for music, or only for speech?"
  "It works for both, though drums need some extra care at their attacks."
  "Could we hear an example at the end of the lecture?"
  "Certainly. Let me find the slide with the recordings."
  "That is all for today. Thank you, and see you next week."
)
speeds=(160 150 170 145 165)
pauses=(0.4 1.2 0.6 2.0 0.8 3.0 0.5 1.5 1.0 2.5)
lead=0.8

IFS=, read -r -a list <<<"$turns"
count=$((${#list[@]} * repeat))
# Each turn's sentence, dry, at one peak, then at its level.
for ((i = 0; i < count; i++)); do
  IFS=: read -r voice db path <<<"${list[i % ${#list[@]}]}"
  espeak-ng -v "$voice" -s "${speeds[i % ${#speeds[@]}]}" -w "$work/raw.wav" "${texts[i % ${#texts[@]}]}"
  sox -V1 -R "$work/raw.wav" -r 48000 -b 32 -e floating-point "$work/s$i.wav" \
    silence 1 0.002 0.1% reverse silence 1 0.002 0.1% reverse gain -n "$peak" gain "$db"
  echo "${path:-near}" >"$work/path$i"
done

# One track per path, each holding its own turns at their places and silence elsewhere.
: >"$truth"
sox -V1 -R -n -r 48000 -c 1 -b 32 -e floating-point "$work/lead.wav" trim 0 "$lead"
declare -A parts=([near]="$work/lead.wav" [far]="$work/lead.wav" [speaker]="$work/lead.wav")
at=$(soxi -s "$work/lead.wav")
from=0
for ((i = 0; i < count; i++)); do
  gap=${pauses[i % ${#pauses[@]}]}
  [[ $i -eq $((count - 1)) ]] && gap=1.3
  sox -V1 -R -n -r 48000 -c 1 -b 32 -e floating-point "$work/g$i.wav" trim 0 "$gap"
  frames=$(soxi -s "$work/s$i.wav")
  sox -V1 -R -n -r 48000 -c 1 -b 32 -e floating-point "$work/z$i.wav" trim 0s "${frames}s"
  path=$(cat "$work/path$i")
  for p in near far speaker; do
    if [[ $p == "$path" ]]; then parts[$p]+=" $work/s$i.wav"; else parts[$p]+=" $work/z$i.wav"; fi
    parts[$p]+=" $work/g$i.wav"
  done
  echo "$from $at" >>"$truth"
  at=$((at + frames))
  from=$at
  at=$((at + $(soxi -s "$work/g$i.wav")))
done
echo "$from $at" >>"$truth"

seconds=$(awk -v f="$at" 'BEGIN { printf "%.6f", f / 48000 }')
mix=()
for p in near far speaker; do
  # shellcheck disable=SC2086
  sox -V1 -R ${parts[$p]} "$work/$p.wav"
  case $p in
  near) ;;
  far) sox -V1 -R "$work/far.wav" "$work/far-room.wav" lowpass 2500 reverb 70 50 100 trim 0 "$seconds"
    mv "$work/far-room.wav" "$work/far.wav" ;;
  speaker) sox -V1 -R "$work/speaker.wav" "$work/speaker-out.wav" sinc 300-3400 trim 0 "$seconds"
    mv "$work/speaker-out.wav" "$work/speaker.wav" ;;
  esac
  mix+=(-v 1 "$work/$p.wav")
done
ff -f lavfi -i "anoisesrc=c=pink:r=48000:seed=11:d=$seconds" -c:a pcm_f32le "$work/noise.wav"
rms=$(sox "$work/noise.wav" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')
sox -V1 -R "$work/noise.wav" "$work/tone.wav" gain "$(awk -v r="$rms" -v t="$tone_level" 'BEGIN { printf "%.3f", t - 20 * log(r) / log(10) }')"
mix+=(-v 1 "$work/tone.wav")
sox -V1 -R -m "${mix[@]}" "$work/mono.wav"
sox -V1 -R "$work/mono.wav" -b 32 -e floating-point "$out" remix 1 1
