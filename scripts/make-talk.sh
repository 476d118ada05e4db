#!/usr/bin/env bash
# Makes a talk with known pauses, for the tests and benchmark of the pause finder: sentences spoken by
# espeak-ng (several voices), each trimmed to its first and last sound and followed by a pause of a set
# length, cycling 0.3 to 5 s; a float WAV at 48 kHz, the voice dry on the left and in a room on the
# right (whose reverberation spills into the pauses, as a real room's does), over a room tone.
#
#   make-talk.sh [options] OUT.wav PAUSES.txt
#     --sentences N      how many sentences (default 20; they repeat after 16)
#     --peak DB          the dry voice's peak in dBFS (default -3)
#     --tone COLOUR      pink, brown or none (default pink): independent noise in each channel
#     --tone-level DB    the room tone's RMS in dBFS (default -60)
#     --bed DB           a band-like music bed under the voice, its RMS this many dB under the voice's
#                        (default none)
#
# PAUSES.txt gets one line per true pause, `first end` in sample frames at 48 kHz (end excluded): the
# silence before the first sentence, between sentences and after the last. Every frame outside them
# belongs to a sentence, from its first sound to its last (trimmed at 0.1 % of full scale, -60 dBFS).
# Needs espeak-ng, sox and ffmpeg. The same arguments always make the same sound.
set -euo pipefail

sentences=20 peak=-3 tone=pink tone_level=-60 bed=
while [[ $# -gt 2 ]]; do
  case $1 in
  --sentences) sentences=$2 ;;
  --peak) peak=$2 ;;
  --tone) tone=$2 ;;
  --tone-level) tone_level=$2 ;;
  --bed) bed=$2 ;;
  *) echo "make-talk.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
[[ $# -eq 2 ]] || { echo "usage: make-talk.sh [options] OUT.wav PAUSES.txt" >&2; exit 2; }
out=$1 truth=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }

texts=(
  "Good morning everyone, and welcome back to the second lecture of this course."
  "Today we will look at how sound is recorded. And how it is stored and played back."
  "Let us begin with a simple question: what is a sample?"
  "When a microphone picks up a voice, the air pressure changes many thousand times a second."
  "A converter measures that pressure at regular intervals."
  "Forty eight thousand times every second, in most video cameras."
  "Each measurement is stored as a number. Played back in order, the numbers become sound again."
  "Now imagine we play them faster."
  "The voice rises in pitch, like a cartoon character."
  "If we want the lecture to be shorter, but the speaker to sound like themselves, we need something smarter."
  "Right. Let me find the next slide."
  "Here it is: the short time Fourier transform, which cuts the sound into overlapping frames."
  "Questions so far? No? Good."
  "Each frame tells us which frequencies are present, and how strong they are."
  "Stretching moves those frames apart, and the phase vocoder keeps their phases consistent."
  "That is all for today. Thank you, and see you next week."
)
voices=(en-us en-us+f3 en-gb en-us+m3 en-gb-x-rp+f2)
speeds=(165 150 175 160 145)
# The pause after each sentence, cycling; a pause at the start, too.
pauses=(0.3 1.0 0.5 2.0 0.4 5.0 0.6 1.5 0.3 3.0 0.8 0.45 1.2 0.7 2.5 0.35 4.0 0.55)
lead=0.8

: >"$truth"
sox -V1 -R -n -r 48000 -c 1 -b 32 -e floating-point "$work/lead.wav" trim 0 "$lead"
parts=("$work/lead.wav")
at=$(soxi -s "$work/lead.wav")
from=0
for ((i = 0; i < sentences; i++)); do
  text=${texts[i % ${#texts[@]}]}
  espeak-ng -v "${voices[i % ${#voices[@]}]}" -s "${speeds[i % ${#speeds[@]}]}" -w "$work/raw.wav" "$text"
  # From the first sound to the last, so that the pauses are exactly the ones set here.
  sox -V1 -R "$work/raw.wav" -r 48000 -b 32 -e floating-point "$work/s$i.wav" \
    silence 1 0.002 0.1% reverse silence 1 0.002 0.1% reverse
  gap=${pauses[i % ${#pauses[@]}]}
  [[ $i -eq $((sentences - 1)) ]] && gap=1.3
  sox -V1 -R -n -r 48000 -c 1 -b 32 -e floating-point "$work/g$i.wav" trim 0 "$gap"
  parts+=("$work/s$i.wav" "$work/g$i.wav")
  echo "$from $at" >>"$truth"
  at=$((at + $(soxi -s "$work/s$i.wav")))
  from=$at
  at=$((at + $(soxi -s "$work/g$i.wav")))
done
echo "$from $at" >>"$truth"

sox -V1 -R "${parts[@]}" "$work/voice.wav" gain -n "$peak"
seconds=$(soxi -D "$work/voice.wav")
sox -V1 -R "$work/voice.wav" "$work/left.wav" highpass 80
# The room: the same voice 3 dB quieter with its reverberation, cut to the voice's length.
sox -V1 -R "$work/voice.wav" "$work/right.wav" gain -3 reverb 60 50 90 lowpass 9000 trim 0 "$seconds"
sox -V1 -R -M "$work/left.wav" "$work/right.wav" "$work/dry.wav"
mix=("$work/dry.wav")

if [[ $tone != none ]]; then
  ff -filter_complex "anoisesrc=c=$tone:r=48000:seed=11:d=$seconds[a];anoisesrc=c=$tone:r=48000:seed=12:d=$seconds[b];\
[a][b]amerge=inputs=2" -c:a pcm_f32le "$work/noise.wav"
  rms=$(sox "$work/noise.wav" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')
  gain=$(awk -v r="$rms" -v t="$tone_level" 'BEGIN { printf "%.3f", t - 20 * log(r) / log(10) }')
  sox -V1 -R "$work/noise.wav" "$work/tone.wav" gain "$gain"
  mix+=("$work/tone.wav")
fi
if [[ -n $bed ]]; then
  bash "$here/make-sound.sh" band "$(awk -v s="$seconds" 'BEGIN { print int(s) + 1 }')" "$work/band.wav"
  level() { sox "$1" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'; }
  gain=$(awk -v v="$(level "$work/dry.wav")" -v b="$(level "$work/band.wav")" -v d="$bed" \
    'BEGIN { printf "%.3f", 20 * log(v / b) / log(10) - d }')
  sox -V1 -R "$work/band.wav" "$work/bed.wav" gain "$gain" trim 0 "$seconds"
  mix+=("$work/bed.wav")
fi

if [[ ${#mix[@]} -eq 1 ]]; then
  cp "$work/dry.wav" "$out"
else
  args=()
  for f in "${mix[@]}"; do args+=(-v 1 "$f"); done
  sox -V1 -R -m "${args[@]}" -b 32 -e floating-point "$out"
fi
