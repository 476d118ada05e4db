#!/usr/bin/env bash
# The display goes away in the middle of an export (the X server ends, a remote session drops):
# Kivara ends with it, and leaves nothing beside the destination, neither the half-written movie
# nor its hidden scratch file. Driven as a user drives it: the real `kivara` in an X server of its
# own, Ctrl+S and Enter through xdotool.
# Usage: display-loss-test.sh KIVARA VIDEO
set -euo pipefail
kivara=$1
video=$2

work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
  [[ -n "$app" ]] && kill -9 "$app" 2>/dev/null || true
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [[ -s "$work/kivara.log" ]]; then
    echo "What Kivara printed:" >&2
    cat "$work/kivara.log" >&2
  fi
  exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
waitFor() {
  local seconds=$1
  shift
  for ((i = 0; i < seconds * 10; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

mkdir -p "$work/videos" "$work/home" "$work/run"
chmod 700 "$work/run"
cp "$video" "$work/videos/talk.mp4"

# A display of its own, on the first free number.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
waitFor 20 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
# Under load a first client can be turned away all the same: wait until one is taken.
waitFor 20 xdotool getdisplaygeometry || fail "Xvfb took no clients"

# Its own runtime folder, so that it never hands the file to another Kivara.
HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb "$kivara" "$work/videos/talk.mp4" \
  >"$work/kivara.log" 2>&1 &
app=$!

waitFor 30 xdotool search --onlyvisible --name '^Kivara$' || fail "the window did not show"
window=$(xdotool search --onlyvisible --name '^Kivara$' | head -n1)
# Ctrl+S until the video is ready and the save dialog opens; Enter takes the proposed name.
saveDialog() {
  xdotool windowfocus --sync "$window" key ctrl+s
  waitFor 1 xdotool search --onlyvisible --name '^Save Video As$'
}
waitFor 30 saveDialog || fail "the save dialog did not open"
dialog=$(xdotool search --onlyvisible --name '^Save Video As$' | head -n1)
xdotool windowfocus --sync "$dialog" key Return

scratch() { compgen -G "$work/videos/.kivara-*" >/dev/null; }
waitFor 30 scratch || fail "the export did not start"

kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=""
# Ended, or ended and not yet reaped by this shell.
ended() {
  local state
  state=$(ps -o stat= -p "$app") || return 0
  [[ "$state" == Z* ]]
}
waitFor 30 ended || fail "Kivara did not end with its display"
wait "$app" 2>/dev/null || true
app=""

left=$(ls -A "$work/videos")
[[ "$left" == "talk.mp4" ]] || fail "left beside the video: $(echo "$left" | tr '\n' ' ')"
echo "Kivara ended with its display and left only talk.mp4"
