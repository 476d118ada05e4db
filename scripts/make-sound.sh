#!/usr/bin/env bash
# Makes realistic stereo sound for the tests and benchmarks of the stretch, where tones alone hid
# faults: a float WAV at 48 kHz.
#   make-sound.sh speech SECONDS OUT.wav   a lecture: the dry voice on the left, the same voice in a
#                                          room on the right, over a faint noise floor
#   make-sound.sh speech-dual-mono SECONDS OUT.wav
#                                          the same lecture as one microphone recorded on two
#                                          channels: both channels alike
#   make-sound.sh band SECONDS OUT.wav     a band-like mix: sustained chords, a bass line, kick, snare
#                                          and hats, with a short echo
# Needs ffmpeg, espeak-ng and sox. The same arguments always make the same sound.
set -euo pipefail
kind=$1 seconds=$2 out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }

case $kind in
speech)
  espeak-ng -v en-us -s 165 -w "$work/voice.wav" "Good morning everyone, and welcome back to the second \
lecture of this course. Today we will look at how sound is recorded, stored and played back, and why a \
recording that sounds perfect on one machine can sound thin or muffled on another. Let us begin with a \
simple question: what is a sample? When a microphone picks up a voice, the air pressure changes many \
thousand times a second. A converter measures that pressure at regular intervals, forty eight thousand \
times every second in most video cameras, and stores each measurement as a number. Played back in the same \
order at the same rate, those numbers become sound again. Now imagine we play them faster. The voice rises \
in pitch, like a cartoon character. If we want the lecture to be shorter but the speaker to sound like \
themselves, we need something smarter."
  # As many passes of the lecture as the length needs.
  passes=$(awk -v s="$seconds" 'BEGIN { print int(s / 45) }')
  sox -R "$work/voice.wav" -r 48000 "$work/left.wav" gain -3 highpass 80 repeat "$passes"
  sox -R "$work/voice.wav" -r 48000 "$work/right.wav" gain -6 reverb 60 50 90 lowpass 9000 repeat "$passes"
  sox -R -M "$work/left.wav" "$work/right.wav" -b 32 -e floating-point "$work/dry.wav"
  sox -R "$work/dry.wav" "$work/room.wav" gain -n -1
  ff -i "$work/room.wav" -filter_complex "anoisesrc=c=pink:a=0.004:r=48000:seed=5,asplit[n1][n2];\
[0:a][n1][n2]amerge=inputs=3,pan=stereo|c0=c0+c2|c1=c1+c3[a]" -map "[a]" -t "$seconds" -c:a pcm_f32le "$out"
  ;;
speech-dual-mono)
  bash "$0" speech "$seconds" "$work/stereo.wav"
  sox -R "$work/stereo.wav" -b 32 -e floating-point "$out" remix 1v0.5,2v0.5 1v0.5,2v0.5
  ;;
band)
  beat=0.535714 # at 112 beats a minute
  chord='if(lt(mod(t,8.5714),2.1428),1,if(lt(mod(t,8.5714),4.2857),0.7937,if(lt(mod(t,8.5714),6.4285),0.5946,0.8909)))'
  saw='(2*(X-floor(X))-1)'
  swell="min(1,mod(t,2.1428)/0.4)"
  pad_l="0.05*(${saw//X/220*$chord*1.003*t}+${saw//X/277.18*$chord*1.003*t}+${saw//X/329.63*$chord*1.002*t})*$swell"
  pad_r="0.05*(${saw//X/220*$chord*0.997*t+0.1}+${saw//X/277.18*$chord*0.998*t+0.2}+${saw//X/329.63*$chord*0.997*t+0.3})*$swell"
  bass="0.25*${saw//X/110*$chord*t}*exp(-6*mod(t,$beat/2))"
  kick="0.6*sin(2*PI*(50*mod(t,$beat)+3*(1-exp(-30*mod(t,$beat)))))*exp(-9*mod(t,$beat))"
  snare="(0.2*(2*random(0)-1)+0.15*sin(2*PI*190*t))*exp(-18*mod(t-$beat,2*$beat))"
  hat="0.12*(2*random(1)-1)*exp(-45*mod(t,$beat/2))"
  src() { echo "aevalsrc=exprs='$1':s=48000:d=$seconds"; }
  ff -f lavfi -i "$(src "$pad_l|$pad_r")" -f lavfi -i "$(src "$bass+$kick")" -f lavfi -i "$(src "$snare")" \
    -f lavfi -i "$(src "$hat")" -filter_complex "[0]lowpass=f=2500[pad];[1]lowpass=f=900,pan=stereo|c0=c0|c1=c0[low];\
[2]bandpass=f=1500:w=3000,pan=stereo|c0=0.9*c0|c1=0.8*c0[sn];[3]highpass=f=7000,pan=stereo|c0=0.4*c0|c1=c0[hh];\
[pad][low][sn][hh]amix=inputs=4:normalize=0,aecho=0.8:0.5:23|41:0.25|0.2,volume=1.5[a]" -map "[a]" \
    -c:a pcm_f32le "$out"
  ;;
*)
  echo "make-sound.sh: speech, speech-dual-mono or band, not '$kind'" >&2
  exit 2
  ;;
esac
