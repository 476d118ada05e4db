# What the tool tests share. Source it after setting `work` (the test's folder) and `ffprobe`; end
# the test with `summary`.
failures=0 passed=0
check() { # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
duration() { "$ffprobe" -v error -show_entries format=duration -of default=nw=1:nk=1 "$1"; }
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= t) }'; }
no_scratch() { [[ -z $(find "$work" -name '.kivara-*') ]]; }
summary() {
  echo "$passed passed, $failures failed"
  [[ $failures -eq 0 ]]
}
