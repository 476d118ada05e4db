#!/usr/bin/env bash
# Uses kivara-retime as a person at a terminal would: typed speeds, messages, a write that fails
# half-way, Ctrl-C, a kill, and file systems that lack the usual calls.
# Usage: kivara-retime-test.sh TOOL FIXTURES FFPROBE FS_FAULTS_LIBRARY
set -uo pipefail
# Its messages in English, whatever the desktop's language (translations/ tests the others).
unset LANGUAGE LC_MESSAGES
export LC_ALL=C.UTF-8
tool=$1 fixtures=$2 ffprobe=$3 faults_library=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
# Waits until an export has begun writing in FOLDER, then SECONDS more. A signal sent earlier may
# reach the tool before its handler is in place: a background job starts with SIGINT ignored.
after_start() {
  for _ in $(seq 400); do
    [[ -n $(find "$1" -maxdepth 1 -name '.kivara-*-*') ]] && break
    sleep 0.05
  done
  sleep "$2"
}

check "help documents the options" bash -c '"$0" --help | grep -q -- "--pitch keep|follow"' "$tool"
said=$("$tool" --version 2>&1); status=$?
check "--version says the version" grep -qxE '0:kivara-retime [0-9]+\.[0-9]+\.[0-9]+' <<<"$status:$said"

"$tool" --speed "1,5x" --pitch follow "$fixtures/plain.mp4" "$work/typed.mp4"
check "a typed speed with a comma and an x" near "$(duration "$work/typed.mp4")" 1.333 0.05

# A wrong command line is exit 2 with its reason and a pointer to --help, before anything is read or
# written. The files named here do not exist.
mkdir "$work/usage"
while IFS='|' read -r name args reason; do
  eval "set -- $args"
  said=$(cd "$work/usage" && "$tool" "$@" 2>&1 >/dev/null); status=$?
  check "a usage error: $name" test "$status:$said" = "2:kivara-retime: $reason
Try “kivara-retime --help”."
done <<'CASES'
an unknown pitch|--pitch sideways a.mp4 b.mp4|--pitch takes keep or follow.
a speed that is no number|--speed abc a.mp4 b.mp4|--speed abc: Enter a number such as 0.75 or 1.5.
a speed out of range|--speed 5 a.mp4 b.mp4|--speed 5: Enter a speed between 0.25 and 4.
an upper-case X|--speed=1.5X a.mp4 b.mp4|--speed 1.5X: Enter a number such as 0.75 or 1.5.
a ratio|--speed 3/2 a.mp4 b.mp4|--speed 3/2: Enter a number such as 0.75 or 1.5.
an unusable speed in a batch|--speed 0 a.mp4 b.mp4 c.mp4|--speed 0: Enter a speed between 0.25 and 4.
a missing value|a.mp4 b.mp4 --speed|--speed needs a value.
an unknown option|--bogus a.mp4 b.mp4|Unknown option --bogus.
no file|--speed 2|Name the videos to retime.
an empty folder name|--output-dir= a.mp4|--output-dir needs a folder.
a silence speed that is no number|--silence-speed fast a.mp4 b.mp4|--silence-speed fast: Enter a number such as 0.75 or 1.5.
a silence speed out of range|--silence-speed 8 a.mp4 b.mp4|--silence-speed 8: Enter a speed between 0.25 and 4.
pauses slower than the speech|--silence-speed 1.5 --speed 2 a.mp4 b.mp4|--silence-speed 1.5: Enter a speed from 2× (the --speed) to 4×.
pauses slower than the speech in a batch|--speed=2 a.mp4 b.mp4 c.mp4 --silence-speed=×1|--silence-speed ×1: Enter a speed from 2× (the --speed) to 4×.
CASES
check "a usage error writes nothing" test -z "$(ls -A "$work/usage")"

# One INPUT to one OUTPUT: saved, or refused with the name of the file the reason is about (the video
# while it is read, the new file once saving has begun), as typed.
mkdir "$work/one"
cp "$fixtures/plain.mp4" "$work/one/clip.mp4"
cp "$fixtures/random.mp4" "$work/one/broken.mp4"
cp "$fixtures/playable.mkv" "$work/one/clip.mkv"
cp "$fixtures/ai12-1080.mov" "$work/one/undecodable.mov"
cp "$fixtures/no-audio.mp4" "$work/one/silent-video.mp4"
printf 'taken' > "$work/one/taken.mp4"
while IFS='|' read -r name args expected; do
  eval "set -- $args"
  said=$(cd "$work/one" && "$tool" "$@" 2>&1); status=$?
  check "one file: $name" test "$status:$said" = "$expected"
done <<'CASES'
saved|--speed 2 --quiet clip.mp4 new.mp4|0:
a missing video|missing.mp4 x.mp4|1:missing.mp4: No such file or directory
a folder that does not exist|clip.mp4 nodir/x.mp4|1:nodir/x.mp4: No such file or directory
a damaged video|broken.mp4 x.mp4|1:broken.mp4: Invalid data found when processing input
a video of another kind|clip.mkv x.mp4|1:clip.mkv: Choose an MP4, MOV or M4V video.
a video whose picture cannot be decoded|undecodable.mov x.mov|1:undecodable.mov: Could not prepare this video for editing.
a new file of another kind|clip.mp4 x.avi|1:x.avi: Save using the .mp4 or .mov extension.
an existing new file|clip.mp4 taken.mp4|1:taken.mp4: A file already exists at that location. Choose a different name. To replace it, add --replace.
silences in a video without sound|--speed 2 --silence-speed 4x --quiet silent-video.mp4 quiet.mp4|0:
a name after -- that looks like an option|-- -h x.mp4|1:-h: Choose an MP4, MOV or M4V video.
CASES
check "the saved file is retimed" near "$(duration "$work/one/new.mp4")" 1 0.05

# Pauses played faster: the saved file's line tells what they saved; where they cannot play faster
# (no sound, or a frame rate that would need frames dropped), a line says so and the plain retime is
# saved.
said=$("$tool" --speed 1.5 --silence-speed 4 "$fixtures/talk.mp4" "$work/one/talk.mp4" 2>/dev/null)
check "silences: the saved line tells the lengths" grep -qE \
  "^Saved $work/one/talk.mp4 \(1:[0-9]{2} → 0:[0-9]{2}; silences saved 0:[0-9]{2}\)$" <<<"$said"
said=$("$tool" --speed 2 --silence-speed 4 "$work/one/silent-video.mp4" "$work/one/plain.mp4" 2>&1 >/dev/null)
check "silences: none without sound" test "$said" = \
  "$work/one/silent-video.mp4: Silences are found in the sound, and this video has none: saved at 2× throughout."
said=$("$tool" --speed 2 --silence-speed 4 "$fixtures/fps60.mp4" "$work/one/fps60.mp4" 2>&1 >/dev/null)
check "silences: capped at 2× at 60 frames a second" test "$said" = \
  "$fixtures/fps60.mp4: At 60 frames a second, pauses play at 2× at most, so that every frame is kept: no faster than the speech; saved at 2× throughout."
check "silences: the plain retime is saved when they cannot play faster" \
  near "$(duration "$work/one/fps60.mp4")" "$(awk -v d="$(duration "$fixtures/fps60.mp4")" 'BEGIN { print d / 2 }')" 0.05
rm -f "$work/one/talk.mp4" "$work/one/plain.mp4" "$work/one/fps60.mp4"

# The caption files beside a video go with it, retimed and named after the new file, on the saved
# line with the rest; one that cannot be read is named with its reason, the video and the others are
# saved all the same, and the status is 1. --no-captions leaves them alone.
mkdir "$work/captions"
cp "$fixtures/plain.mp4" "$work/captions/Lecture 3.mp4"
printf '1\r\n00:00:01,000 --> 00:00:01,500\r\nHello\r\n' > "$work/captions/Lecture 3.en.srt"
printf 'WEBVTT\n\n00:01.000 --> 00:01.800\nHallo\n' > "$work/captions/Lecture 3.de.vtt"
printf 'not captions\n' > "$work/captions/Lecture 3.fr.srt"
said=$(cd "$work/captions" && "$tool" --speed 2 --silence-speed 4 "Lecture 3.mp4" "Lecture 3 — 2×.mp4" 2>&1); status=$?
check "captions: the saved line names them, and the one that cannot be read says why" test "$status:$said" = \
  "1:Saved Lecture 3 — 2×.mp4 (0:02 → 0:01; silences saved 0:00; captions: de.vtt, en.srt)
Lecture 3.fr.srt: This is not a SubRip file: no caption times were found in it."
check "captions: retimed, the rest as written" \
  cmp -s "$work/captions/Lecture 3 — 2×.en.srt" <(printf '1\r\n00:00:00,500 --> 00:00:00,750\r\nHello\r\n')
said=$(cd "$work/captions" && "$tool" --speed 2 --no-captions "Lecture 3.mp4" plain.mp4 2>&1); status=$?
check "captions: --no-captions leaves them alone" test "$status:$said:$(ls "$work/captions" | grep -c plain)" = "0::1"
check "a refusal writes nothing" test "$(ls -A "$work/one" | tr '\n' ' ')" = \
  "broken.mp4 clip.mkv clip.mp4 new.mp4 quiet.mp4 silent-video.mp4 taken.mp4 undecodable.mov "
check "an existing file is kept" test "$(cat "$work/one/taken.mp4")" = taken

# A write that fails half-way (the file-size limit stands in for a full disk) leaves the existing
# destination as it was and no scratch file.
printf 'keep me' > "$work/existing.mp4"
message=$(ulimit -f 64; "$tool" --replace "$fixtures/long.mp4" "$work/existing.mp4" 2>&1); status=$?
check "a failed write reports the system's message" test "$status:$message" = "1:$work/existing.mp4: File too large"
check "a failed write keeps the destination" test "$(cat "$work/existing.mp4")" = "keep me"
check "a failed write leaves no scratch file" no_scratch

# Ctrl-C in the middle of an export, `kill` and a closed terminal.
for signal in INT TERM HUP; do
  "$tool" --speed 0.25 "$fixtures/long.mp4" "$work/interrupted.mp4" 2>/dev/null &
  pid=$!
  after_start "$work" 0.2
  kill -"$signal" "$pid"
  wait "$pid"; status=$?
  check "SIG$signal cancels" test "$status" = 130
  check "SIG$signal leaves no output" test ! -e "$work/interrupted.mp4"
  check "SIG$signal leaves no scratch file" no_scratch
done

# Ctrl-C at other moments, the last ones while the file is being finished: always a cancel (or, when
# it comes too late, a saved file), never the library's words for an interrupted write.
for delay in 0.5 0.8 1.1 1.4; do
  rm -f "$work/late.mp4"
  "$tool" --speed 0.25 "$fixtures/long.mp4" "$work/late.mp4" 2>"$work/late.err" &
  pid=$!
  after_start "$work" "$delay"
  kill -INT "$pid" 2>/dev/null
  wait "$pid"; status=$?
  message=$(tr '\r' '\n' < "$work/late.err" | tail -n 1)
  check "Ctrl-C after ${delay}s is a cancel" test "$status:$message" = "130:Cancelled." -o "$status" = 0
  [[ $status == 0 ]] && check "a save Ctrl-C came too late for is complete" \
    near "$(duration "$work/late.mp4")" 120 0.1
  check "Ctrl-C after ${delay}s leaves no scratch file" no_scratch
done

# A kill leaves the scratch file behind (nothing can run after it); the next save into the folder
# removes it, and only it.
mkdir "$work/killed"
printf 'mine' > "$work/killed/.kivara-notes.mp4"
"$tool" --speed 0.25 "$fixtures/long.mp4" "$work/killed/first.mp4" 2>/dev/null &
pid=$!
after_start "$work/killed" 0.2
kill -KILL "$pid"
wait "$pid" 2>/dev/null
check "a kill leaves a scratch file" test -n "$(find "$work/killed" -name '.kivara-*-*')"
"$tool" --speed 2 "$fixtures/plain.mp4" "$work/killed/second.mp4"
check "the next save removes what the kill left" \
  test "$(ls -A "$work/killed" | tr '\n' ' ')" = ".kivara-notes.mp4 second.mp4 "

# exFAT, FAT and many FUSE or shared folders have neither renameat2's RENAME_NOREPLACE nor hard links,
# and some folders refuse fsync: simulated by preloading faults into the C library's calls.
faulty() { LD_PRELOAD="$faults_library" KIVARA_FS_FAULTS="no-rename-noreplace,no-hard-links,no-folder-fsync" \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$tool" "$@"; }
mkdir "$work/exfat"
faulty --speed 2 "$fixtures/plain.mp4" "$work/exfat/new.mp4"
check "a new file is saved without the usual calls" near "$(duration "$work/exfat/new.mp4")" 1 0.05
printf 'taken' > "$work/exfat/taken.mp4"
message=$(faulty --speed 2 "$fixtures/plain.mp4" "$work/exfat/taken.mp4" 2>&1); status=$?
check "an existing file is still refused" test "$status:$message" = \
  "1:$work/exfat/taken.mp4: A file already exists at that location. Choose a different name. To replace it, add --replace."
faulty --speed 2 --replace "$fixtures/plain.mp4" "$work/exfat/taken.mp4"
check "an existing file is replaced when asked" near "$(duration "$work/exfat/taken.mp4")" 1 0.05
check "nothing else is left there" test "$(ls -A "$work/exfat" | tr '\n' ' ')" = "new.mp4 taken.mp4 "

summary
