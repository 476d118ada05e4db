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
# Rooms as real recordings have them (each off by default):
#     --tone-under DB    the room tone this many dB under the voice's own RMS while it speaks (instead
#                        of --tone-level); any of ffmpeg's noise colours (white, pink, brown, ...)
#     --wander DB        the room tone's level wanders slowly by up to ±DB (periods of 23 and 59 s)
#     --cycle DB         an air conditioner, its RMS DB dBFS while it runs: on for 14 s, off for 11 s,
#                        with 2 s ramps
#     --hum DB           mains hum at 50 Hz with its harmonics up to 450 Hz, RMS DB dBFS
#     --breaths DB       a breath (0.35 s of shaped noise, DB under the voice's RMS) in every pause of at
#                        least 0.9 s, ending 0.3 s before the next sentence: part of the pause
#     --gate             a noise suppressor: everything (the room and the voice's faint tails) cut to
#                        digital silence wherever the dry voice is 25 dB under its RMS, between words too
#     --drift DB         the voice fades linearly by DB over the talk (the speaker moves away); the room
#                        stays
#     --band phone       the whole mix through a telephone's band, 300-3400 Hz
#
# PAUSES.txt gets one line per true pause, `first end` in sample frames at 48 kHz (end excluded): the
# silence before the first sentence, between sentences and after the last. Every frame outside them
# belongs to a sentence, from its first sound to its last (trimmed at 0.1 % of full scale, -60 dBFS).
# Needs espeak-ng, sox and ffmpeg. The same arguments always make the same sound.
set -euo pipefail

sentences=20 peak=-3 tone=pink tone_level=-60 bed= tone_under= wander= cycle= hum= breaths= gate= drift=
band=
while [[ $# -gt 2 ]]; do
  case $1 in
  --gate) gate=1; shift; continue ;;
  --sentences) sentences=$2 ;;
  --peak) peak=$2 ;;
  --tone) tone=$2 ;;
  --tone-level) tone_level=$2 ;;
  --bed) bed=$2 ;;
  --tone-under) tone_under=$2 ;;
  --wander) wander=$2 ;;
  --cycle) cycle=$2 ;;
  --hum) hum=$2 ;;
  --breaths) breaths=$2 ;;
  --drift) drift=$2 ;;
  --band) [[ $2 == phone ]] || { echo "make-talk.sh: --band takes phone" >&2; exit 2; }; band=$2 ;;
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
for ((i = 0; i < sentences; i++)); do
  text=${texts[i % ${#texts[@]}]}
  espeak-ng -v "${voices[i % ${#voices[@]}]}" -s "${speeds[i % ${#speeds[@]}]}" -w "$work/raw.wav" "$text"
  # From the first sound to the last, so that the pauses are exactly the ones set here.
  sox -V1 -R "$work/raw.wav" -r 48000 -b 32 -e floating-point "$work/s$i.wav" \
    silence 1 0.002 0.1% reverse silence 1 0.002 0.1% reverse
done
rms_of() { sox "$1" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'; }
db_of() { awk -v r="$1" 'BEGIN { printf "%.3f", 20 * log(r) / log(10) }'; }
if [[ -n $breaths ]]; then
  # A breath in: noise shaped by the mouth, swelling and falling, DB under the sentences' RMS.
  sentence_files=()
  for ((i = 0; i < sentences; i++)); do sentence_files+=("$work/s$i.wav"); done
  sox -V1 -R "${sentence_files[@]}" "$work/all-sentences.wav"
  ff -f lavfi -i "anoisesrc=c=pink:r=48000:seed=21:d=0.35" \
    -af "highpass=f=400,lowpass=f=2500,afade=t=in:d=0.2:curve=qsin,afade=t=out:st=0.2:d=0.15:curve=qsin" \
    -c:a pcm_f32le "$work/breath-raw.wav"
  gain=$(awk -v s="$(db_of "$(rms_of "$work/all-sentences.wav")")" -v b="$(db_of "$(rms_of "$work/breath-raw.wav")")" \
    -v d="$breaths" 'BEGIN { printf "%.3f", s - d - b }')
  sox -V1 -R "$work/breath-raw.wav" "$work/breath.wav" gain "$gain"
fi

parts=("$work/lead.wav")
at=$(soxi -s "$work/lead.wav")
from=0
speech_frames=0
for ((i = 0; i < sentences; i++)); do
  gap=${pauses[i % ${#pauses[@]}]}
  [[ $i -eq $((sentences - 1)) ]] && gap=1.3
  if [[ -n $breaths ]] && awk -v g="$gap" 'BEGIN { exit !(g >= 0.9) }'; then
    sox -V1 -R -n -r 48000 -c 1 -b 32 -e floating-point "$work/before.wav" trim 0 "$(awk -v g="$gap" 'BEGIN { print g - 0.65 }')"
    sox -V1 -R -n -r 48000 -c 1 -b 32 -e floating-point "$work/after.wav" trim 0 0.3
    sox -V1 -R "$work/before.wav" "$work/breath.wav" "$work/after.wav" "$work/g$i.wav"
  else
    sox -V1 -R -n -r 48000 -c 1 -b 32 -e floating-point "$work/g$i.wav" trim 0 "$gap"
  fi
  parts+=("$work/s$i.wav" "$work/g$i.wav")
  echo "$from $at" >>"$truth"
  speech_frames=$((speech_frames + $(soxi -s "$work/s$i.wav")))
  at=$((at + $(soxi -s "$work/s$i.wav")))
  from=$at
  at=$((at + $(soxi -s "$work/g$i.wav")))
done
echo "$from $at" >>"$truth"

sox -V1 -R "${parts[@]}" "$work/voice.wav" gain -n "$peak"
seconds=$(soxi -D "$work/voice.wav")
# The voice's RMS while it speaks, dBFS: what the room's levels are set against.
voice_db=$(awk -v r="$(rms_of "$work/voice.wav")" -v t="$(soxi -s "$work/voice.wav")" -v s="$speech_frames" \
  'BEGIN { printf "%.3f", 20 * log(r * sqrt(t / s)) / log(10) }')
if [[ -n $drift ]]; then
  ff -i "$work/voice.wav" -af "volume=eval=frame:volume='pow(10,-$drift*t/$seconds/20)'" -c:a pcm_f32le \
    "$work/drifting.wav"
  mv "$work/drifting.wav" "$work/voice.wav"
fi
sox -V1 -R "$work/voice.wav" "$work/left.wav" highpass 80
# The room: the same voice 3 dB quieter with its reverberation, cut to the voice's length.
sox -V1 -R "$work/voice.wav" "$work/right.wav" gain -3 reverb 60 50 90 lowpass 9000 trim 0 "$seconds"
sox -V1 -R -M "$work/left.wav" "$work/right.wav" "$work/dry.wav"
mix=("$work/dry.wav")

# Sets FILE's RMS to DB dBFS, in place.
set_level() { # FILE DB
  sox -V1 -R "$1" "$1.tmp.wav" gain "$(awk -v r="$(rms_of "$1")" -v t="$2" 'BEGIN { printf "%.3f", t - 20 * log(r) / log(10) }')"
  mv "$1.tmp.wav" "$1"
}
if [[ $tone != none ]]; then
  ff -filter_complex "anoisesrc=c=$tone:r=48000:seed=11:d=$seconds[a];anoisesrc=c=$tone:r=48000:seed=12:d=$seconds[b];\
[a][b]amerge=inputs=2" -c:a pcm_f32le "$work/noise.wav"
  [[ -n $tone_under ]] && tone_level=$(awk -v v="$voice_db" -v d="$tone_under" 'BEGIN { print v - d }')
  rms=$(rms_of "$work/noise.wav")
  gain=$(awk -v r="$rms" -v t="$tone_level" 'BEGIN { printf "%.3f", t - 20 * log(r) / log(10) }')
  sox -V1 -R "$work/noise.wav" "$work/tone.wav" gain "$gain"
  if [[ -n $wander ]]; then
    ff -i "$work/tone.wav" -af "volume=eval=frame:volume='pow(10,$wander*(0.6*sin(2*PI*t/23)+0.4*sin(2*PI*t/59+1.3))/20)'" \
      -c:a pcm_f32le "$work/wandering.wav"
    mv "$work/wandering.wav" "$work/tone.wav"
  fi
  mix+=("$work/tone.wav")
fi
if [[ -n $cycle ]]; then
  # A fan's broad noise and its motor's low hum, switching on and off.
  ff -filter_complex "anoisesrc=c=pink:r=48000:seed=13:d=$seconds[a];\
anoisesrc=c=pink:r=48000:seed=14:d=$seconds[b];[a][b]amerge=inputs=2,lowpass=f=2000[n];\
aevalsrc=exprs=0.02*sin(2*PI*120*t)|0.02*sin(2*PI*120*t):s=48000:d=$seconds[m];[n][m]amix=inputs=2:normalize=0" \
    -c:a pcm_f32le "$work/fan.wav"
  set_level "$work/fan.wav" "$cycle"
  on='mod(t+5,25)'
  ff -i "$work/fan.wav" -af "volume=eval=frame:volume='if(lt($on,2),$on/2,if(lt($on,14),1,if(lt($on,16),(16-$on)/2,0)))'" \
    -c:a pcm_f32le "$work/cycling.wav"
  mix+=("$work/cycling.wav")
fi
if [[ -n $hum ]]; then
  harmonics="0.5*sin(2*PI*50*t)+0.35*sin(2*PI*100*t)+0.3*sin(2*PI*150*t)+0.15*sin(2*PI*200*t)"
  harmonics+="+0.12*sin(2*PI*250*t)+0.06*sin(2*PI*350*t)+0.04*sin(2*PI*450*t)"
  ff -f lavfi -i "aevalsrc=exprs=$harmonics|$harmonics:s=48000:d=$seconds" -c:a pcm_f32le "$work/hum.wav"
  set_level "$work/hum.wav" "$hum"
  mix+=("$work/hum.wav")
fi
if [[ -n $bed ]]; then
  bash "$here/make-sound.sh" band "$(awk -v s="$seconds" 'BEGIN { print int(s) + 1 }')" "$work/band.wav"
  level() { sox "$1" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'; }
  gain=$(awk -v v="$(level "$work/dry.wav")" -v b="$(level "$work/band.wav")" -v d="$bed" \
    'BEGIN { printf "%.3f", 20 * log(v / b) / log(10) - d }')
  sox -V1 -R "$work/band.wav" "$work/bed.wav" gain "$gain" trim 0 "$seconds"
  mix+=("$work/bed.wav")
fi

if [[ ${#mix[@]} -eq 1 && -z $band && -z $gate ]]; then
  cp "$work/dry.wav" "$out"
  exit 0
fi
args=()
for f in "${mix[@]}"; do args+=(-v 1 "$f"); done
if [[ -z $band && -z $gate ]]; then
  sox -V1 -R -m "${args[@]}" -b 32 -e floating-point "$out"
  exit 0
fi
if [[ ${#mix[@]} -eq 1 ]]; then cp "$work/dry.wav" "$work/mix.wav"; else sox -V1 -R -m "${args[@]}" -b 32 -e floating-point "$work/mix.wav"; fi
if [[ -n $band ]]; then
  sox -V1 -R "$work/mix.wav" "$work/band-limited.wav" sinc 300-3400
  mv "$work/band-limited.wav" "$work/mix.wav"
fi
if [[ -n $gate ]]; then
  # Opens within 2 ms of the dry voice rising over its RMS - 25 dB and closes 60 ms after it falls;
  # what the gate leaves under -90 dBFS is zero, as a suppressor sends it.
  threshold=$(awk -v v="$voice_db" 'BEGIN { printf "%.6f", 10 ^ ((v - 25) / 20) }')
  ff -i "$work/mix.wav" -i "$work/left.wav" -filter_complex \
    "[0:a][1:a]sidechaingate=threshold=$threshold:ratio=9000:range=0.000976563:attack=2:release=60:knee=1,\
aeval=exprs=if(lt(abs(val(0))\,3e-5)\,0\,val(0))|if(lt(abs(val(1))\,3e-5)\,0\,val(1))" \
    -c:a pcm_f32le "$work/gated.wav"
  mv "$work/gated.wav" "$work/mix.wav"
fi
sox -V1 -R "$work/mix.wav" -b 32 -e floating-point "$out"
