#!/usr/bin/env bash
# kivara-retime in the desktop's language, read from LANGUAGE, LC_ALL, LC_MESSAGES and LANG as the
# window reads them: its help and its messages translated, its machine contract (exit statuses, the
# names of the files it saves, times and speeds in the names) the same in every language, and
# English, with no word about it, for a language it does not speak.
# Usage: retime-language-test.sh TOOL FIXTURES
set -uo pipefail
tool=$1 fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 passed=0
check() { # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
# Runs the tool with only the language variables given, e.g. `speak LANGUAGE=es -- --help`.
speak() {
  local settings=()
  while [[ $1 != -- ]]; do settings+=("$1"); shift; done
  shift
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "${settings[@]}" "$tool" "$@" >"$work/out" 2>"$work/err"
  status=$?
}

speak LC_ALL=C -- --help
english_help=$(cat "$work/out")
check "the English help is the source" grep -q '^Usage: kivara-retime \[--speed S\]' <<<"$english_help"

# Spanish, from each of the variables in turn; the options themselves are never translated.
for setting in LANGUAGE=es LC_ALL=es_ES.UTF-8 LC_MESSAGES=es_ES.UTF-8 LANG=es_MX.UTF-8; do
  speak "$setting" -- --help
  check "$setting: --help in Spanish" grep -q '^Uso: kivara-retime \[--speed S\]' "$work/out"
  check "$setting: exit status 0, nothing on stderr" test "$status" = 0 -a ! -s "$work/err"
done
speak LANGUAGE=es -- --help
check "the Spanish help keeps every option" \
  test "$(grep -o -- '--[a-z-]*' "$work/out" | sort -u)" = "$(grep -o -- '--[a-z-]*' <<<"$english_help" | sort -u)"
check "the Spanish help reads as Spanish" grep -q 'velocidad' "$work/out"

# A language Kivara does not speak, and English before German: English, without a message.
for setting in LANGUAGE=ru LANG=ru_RU.UTF-8 LANGUAGE=en:de LANGUAGE=en_GB:de; do
  speak "$setting" -- --help
  check "$setting: English help, nothing on stderr" test "$(cat "$work/out")" = "$english_help" -a ! -s "$work/err"
done

# A usage error in Japanese: its status is the contract.
speak LANGUAGE=ja -- --pitch high in.mp4 out.mp4
check "a usage error exits 2 in Japanese too" test "$status" = 2
check "its reason is in Japanese, the option as typed" grep -q '^kivara-retime: --pitch .*keep.*follow.*。$' "$work/err"

# A batch in German: the files are saved under the names the window proposes in every language
# ("1.5×", never "1,5×"), the lines name them as they are, and the exit status is the same.
mkdir "$work/clips"
cp "$fixtures/plain.mp4" "$work/clips/talk.mp4"
(cd "$work" && env -u LANGUAGE -u LC_ALL LANG=de_DE.UTF-8 "$tool" --speed 1.5 clips/talk.mp4 --output-dir saved \
  >"$work/out" 2>"$work/err")
status=$?
check "a German batch exits 0" test "$status" = 0
check "the file is saved as talk — 1.5×.mp4" test -f "$work/saved/talk — 1.5×.mp4"
check "the German lines name the file as saved" grep -qF 'saved/talk — 1.5×.mp4' "$work/out"
check "the German lines are German" grep -q '^Gespeichert' "$work/out"

echo "$passed passed, $failures failed"
[[ $failures -eq 0 ]]
