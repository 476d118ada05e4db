#!/usr/bin/env bash
# kivara-retime's batch form as a person uses it on a folder of clips, its output read by a script
# (not a terminal): a file that cannot be read among good ones, names that clash, an existing
# output, and Ctrl-C half-way.
# Usage: kivara-retime-batch-test.sh TOOL FIXTURES FFPROBE
set -uo pipefail
# Names sort byte by byte, and the speed's label (in every proposed name) reads "1.5×", not "1,5×".
export LC_ALL=C.UTF-8
unset LANGUAGE
tool=$1 fixtures=$2 ffprobe=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
listing() { ls -A "$1" | tr '\n' '|'; }

# Three files, the second unreadable: the others are saved under the names the window proposes, with
# their captions; the failure is one line with the file's name and the core's sentence, and so is a
# caption file that cannot be read; stdout is plain lines.
mkdir "$work/clips"
cp "$fixtures/plain.mp4" "$work/clips/talk one.mp4"
cp "$fixtures/random.mp4" "$work/clips/broken.mp4"
cp "$fixtures/phone.mov" "$work/clips/Trip.MOV"
printf '1\n00:00:01,500 --> 00:00:01,800\nHello\n' > "$work/clips/talk one.en.srt"
printf 'WEBVTT\n\n00:01.500 --> later\n' > "$work/clips/Trip.vtt"
(cd "$work" && "$tool" --speed 1.5 clips/"talk one.mp4" clips/broken.mp4 clips/Trip.MOV --output-dir out \
  >"$work/out.txt" 2>"$work/err.txt"); status=$?
check "a batch with a failure exits 1" test "$status" = 1
check "the two good files are saved with the proposed names, and the captions that could be read" \
  test "$(listing "$work/out")" = "Trip — 1.5×.mov|talk one — 1.5×.en.srt|talk one — 1.5×.mp4|"
check "the captions are retimed" grep -qx '00:00:01,000 --> 00:00:01,200' "$work/out/talk one — 1.5×.en.srt"
check "the saved files are retimed" \
  near "$(duration "$work/out/talk one — 1.5×.mp4")" 1.333 0.05
check "a .MOV source is saved as .mov" near "$(duration "$work/out/Trip — 1.5×.mov")" 1.333 0.05
check "each failure names the file and gives the reason" test "$(sort "$work/err.txt")" = \
"clips/Trip.vtt: Line 3 has a time that cannot be read: “00:01.500 --> later”.
clips/broken.mp4: Invalid data found when processing input"
check "nothing half-written is left" no_scratch
check "the sources are untouched" \
  test "$(listing "$work/clips")" = "Trip.MOV|Trip.vtt|broken.mp4|talk one.en.srt|talk one.mp4|"
# One line per event, in the order they happen: two exports start, two are saved, then the summary.
check "stdout holds plain lines only" bash -c '! grep -q $'"'"'[\r\x1b]'"'"' "$1"' _ "$work/out.txt"
lines=$(sed -E 's/\([0-9]\/3 files, [0-9]+%/(N\/3 files, P%/; s/in [0-9]+:[0-9]{2};/in M:SS;/' "$work/out.txt")
check "the events are reported as they happen" test "$(grep '^Saving' <<<"$lines" | sort)" = \
"Saving clips/Trip.MOV as out/Trip — 1.5×.mov
Saving clips/talk one.mp4 as out/talk one — 1.5×.mp4"
check "each save is reported with the files done, the work done and the captions saved" \
  test "$(grep '^Saved out' <<<"$lines" | sort)" = \
"Saved out/Trip — 1.5×.mov (N/3 files, P%)
Saved out/talk one — 1.5×.mp4 (N/3 files, P%; captions: en.srt)"
check "the last line sums up" \
  test "$(tail -n 1 <<<"$lines")" = "Saved 2 of 3 files in M:SS; 1 failed; 1 caption file not saved."
check "every save comes after its start" test "$(grep -c '^Sav' "$work/out.txt")" = 5 -a \
  "$(grep -n '^Saving clips/Trip' "$work/out.txt" | cut -d: -f1)" -lt "$(grep -n '^Saved out/Trip' "$work/out.txt" | cut -d: -f1)"

# Beside each source (two files alone would be an INPUT and its OUTPUT: one, then three here), with
# --quiet printing the failures only; an existing output is refused for its file alone, and saved
# again with --replace.
mkdir "$work/beside"
cp "$fixtures/plain.mp4" "$work/beside/a.mp4"
cp "$fixtures/one-second.mp4" "$work/beside/b.mp4"
cp "$fixtures/fps60.mp4" "$work/beside/c.mp4"
said=$("$tool" --speed 2 --quiet "$work/beside/a.mp4" 2>&1); status=$?
check "--quiet prints nothing when every file is saved" test "$status:$said" = "0:"
said=$(cd "$work/beside" && "$tool" --speed 2 --quiet b.mp4 a.mp4 c.mp4 2>&1); status=$?
check "an existing output is refused for its file alone, with its name" test "$status:$said" = \
  "1:a — 2×.mp4: A file already exists at that location. Choose a different name. To replace it, add --replace."
check "without --output-dir the files are saved beside their sources" \
  test "$(listing "$work/beside")" = "a — 2×.mp4|a.mp4|b — 2×.mp4|b.mp4|c — 2×.mp4|c.mp4|"
touch -d '2000-01-01' "$work/beside/a — 2×.mp4"
"$tool" --speed 2 --replace -q "$work/beside"/?.mp4
check "--replace saves it again" test $? = 0 -a -n "$(find "$work/beside" -name 'a — 2×.mp4' -newer "$work/beside/a.mp4")"

# Two inputs that would get the same name are refused before anything runs: a usage error.
mkdir -p "$work/clash/x" "$work/clash/y"
cp "$fixtures/plain.mp4" "$work/clash/x/v.mp4"
cp "$fixtures/plain.mp4" "$work/clash/y/v.mp4"
cp "$fixtures/plain.mp4" "$work/clash/x/v.m4v"
cp "$fixtures/plain.mp4" "$work/clash/x/w.mp4"
cp "$fixtures/plain.mp4" "$work/clash/x/w — 2×.mp4"
cp "$fixtures/plain.mp4" "$work/clash/x/t.mp4"
cp "$fixtures/phone.mov" "$work/clash/x/t.mov"
printf '1\n00:00:00,500 --> 00:00:00,800\nHello\n' > "$work/clash/x/t.en.srt"
while IFS='|' read -r name args message; do
  eval "set -- $args"
  said=$(cd "$work/clash" && "$tool" --speed 2 "$@" 2>&1); status=$?
  check "a clash is refused up front: $name" test "$status:$said" = "2:kivara-retime: $message
Nothing was retimed."
done <<'CASES'
same name from two folders|x/v.mp4 y/v.mp4 --output-dir out|“x/v.mp4” and “y/v.mp4” would both be saved as “out/v — 2×.mp4”.
.mp4 and .m4v of one name|x/v.mp4 x/v.m4v x/w.mp4|“x/v.mp4” and “x/v.m4v” would both be saved as “x/v — 2×.mp4”.
one file named twice|x/v.mp4 ./x/../x/v.mp4 --output-dir out|“x/v.mp4” and “./x/../x/v.mp4” would both be saved as “out/v — 2×.mp4”.
an output that is another input|--replace x/v.mp4 x/w.mp4 'x/w — 2×.mp4'|“x/w.mp4” would be saved as “x/w — 2×.mp4”, which is one of the videos to retime.
two videos that share their captions|x/t.mp4 x/t.mov --output-dir out|“x/t.mp4” and “x/t.mov” would both save captions as “out/t — 2×.en.srt”.
CASES
check "a refused batch writes nothing" test "$(find "$work/clash" -type f | wc -l):$(ls "$work/clash")" = "8:x
y"

# Where the new files cannot go: a folder that is a file is a wrong command line; one that cannot be
# made is a failure. Either way nothing is retimed.
mkdir "$work/nowhere"
cp "$fixtures/plain.mp4" "$work/nowhere/v.mp4"
printf 'a file' > "$work/nowhere/file"
while IFS='|' read -r name args expected; do
  eval "set -- $args"
  said=$(cd "$work/nowhere" && "$tool" --speed 2 "$@" 2>&1); status=$?
  check "new files that cannot go there: $name" test "$status:$said" = "$expected"
done <<'CASES'
a folder that is a file|v.mp4 --output-dir file|2:kivara-retime: file is not a folder.
a folder inside a file|v.mp4 --output-dir file/out|1:kivara-retime: file/out: Not a directory
CASES
check "nothing is saved where the new files cannot go" test "$(listing "$work/nowhere")" = "file|v.mp4|"

# Pauses played faster in a batch: each saved line tells its lengths, and a file without sound is
# saved plainly with a line that says why.
mkdir "$work/talks"
cp "$fixtures/talk.mp4" "$work/talks/talk.mp4"
cp "$fixtures/no-audio.mp4" "$work/talks/mute.mp4"
"$tool" --speed 1.5 --silence-speed 4 "$work/talks"/{talk,mute}.mp4 --output-dir "$work/talks/out" \
  >"$work/talks.txt" 2>"$work/talks.err"; status=$?
check "silences in a batch: both saved" test "$status:$(listing "$work/talks/out")" = "0:mute — 1.5×.mp4|talk — 1.5×.mp4|"
check "silences in a batch: the talk's line tells what they saved" grep -qE \
  "^Saved $work/talks/out/talk — 1.5×.mp4 \(.*; 1:[0-9]{2} → 0:[0-9]{2}; silences saved 0:[0-9]{2}\)$" "$work/talks.txt"
check "silences in a batch: a file without sound says so" grep -qx \
  "$work/talks/mute.mp4: Silences are found in the sound, and this video has none: saved at 1.5× throughout." \
  "$work/talks.err"

# Ctrl-C with one file saved and two running: the saved one stays whole, the others leave nothing.
mkdir "$work/stop"
cp "$fixtures/plain.mp4" "$work/stop/first.mp4"
cp "$fixtures/long.mp4" "$work/stop/second.mp4"
cp "$fixtures/long.mp4" "$work/stop/third.mp4"
"$tool" --speed 0.25 "$work/stop"/{first,second,third}.mp4 --output-dir "$work/stop/out" \
  >"$work/stop.txt" 2>"$work/stop.err" &
pid=$!
for _ in $(seq 600); do
  grep -q '^Saved .*first' "$work/stop.txt" && [[ -n $(find "$work/stop/out" -name '.kivara-*-*') ]] && break
  sleep 0.05
done
sleep 0.3
kill -INT "$pid"
wait "$pid"; status=$?
check "Ctrl-C cancels the batch" test "$status" = 130
check "Ctrl-C keeps the file already saved" near "$(duration "$work/stop/out/first — 0.25×.mp4")" 8 0.05
check "Ctrl-C leaves no partial output" test "$(listing "$work/stop/out")" = "first — 0.25×.mp4|"
check "Ctrl-C leaves no scratch file" no_scratch
check "Ctrl-C is reported, with what was saved" \
  test "$(cat "$work/stop.err")|$(tail -n 1 "$work/stop.txt" | sed -E 's/[0-9]+:[0-9]{2}/M:SS/')" = \
  "Cancelled.|Saved 1 of 3 files in M:SS; 2 not retimed."

summary
