#!/usr/bin/env bash
# Uses kivara-retime as a person at a terminal would: typed speeds, messages, a write that fails
# half-way, Ctrl-C, a kill, and file systems that lack the usual calls.
# Usage: kivara-retime-test.sh TOOL FIXTURES FFPROBE FS_FAULTS_LIBRARY
set -uo pipefail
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

"$tool" --speed "1,5x" --pitch follow "$fixtures/plain.mp4" "$work/typed.mp4"
check "a typed speed with a comma and an x" near "$(duration "$work/typed.mp4")" 1.333 0.05

message=$("$tool" --speed 9 "$fixtures/plain.mp4" "$work/fast.mp4" 2>&1); status=$?
check "a speed out of range is refused with the core's sentence" \
  test "$status" = 1 -a "$message" = "Enter a speed between 0.25 and 4."

message=$("$tool" "$fixtures/playable.mkv" "$work/x.mp4" 2>&1); status=$?
check "a wrong input is refused with the core's sentence" \
  test "$status" = 1 -a "$message" = "Choose an MP4, MOV or M4V video."

message=$("$tool" "$fixtures/ai12-1080.mov" "$work/undecodable.mov" 2>&1); status=$?
check "a video that cannot be decoded is refused before anything is written" \
  test "$status" = 1 -a "$message" = "Could not prepare this video for editing." -a ! -e "$work/undecodable.mov"

message=$("$tool" --pitch sideways a.mp4 b.mp4 2>&1); status=$?
check "a usage error exits 2" test "$status" = 2

message=$("$tool" -- -h "$work/dash.mp4" 2>&1); status=$?
check "after -- a name that looks like an option is a file" \
  test "$status:$message" = "1:Choose an MP4, MOV or M4V video." -a ! -e "$work/dash.mp4"

# A write that fails half-way (the file-size limit stands in for a full disk) leaves the existing
# destination as it was and no scratch file.
printf 'keep me' > "$work/existing.mp4"
message=$(ulimit -f 64; "$tool" --replace "$fixtures/long.mp4" "$work/existing.mp4" 2>&1); status=$?
check "a failed write reports the system's message" test "$status" = 1 -a "$message" = "File too large"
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
  "1:A file already exists at that location. Choose a different name."
faulty --speed 2 --replace "$fixtures/plain.mp4" "$work/exfat/taken.mp4"
check "an existing file is replaced when asked" near "$(duration "$work/exfat/taken.mp4")" 1 0.05
check "nothing else is left there" test "$(ls -A "$work/exfat" | tr '\n' ' ')" = "new.mp4 taken.mp4 "

summary
