#!/usr/bin/env bash
# Builds the Debian package as `make package` does, into a folder of its own, and reads it back
# with dpkg-deb: what it installs, what it depends on, whether the desktop's tools accept the
# desktop file and metadata it carries, whether its copyright file, changelog and manual pages are
# what Debian asks for, and what lintian says of it when lintian is there.
# Usage: package-test.sh CPACK CPACK-CONFIG WORK-FOLDER SOURCE-FOLDER
set -uo pipefail
cpack=$1 config=$2 work=$3 source=$4
rm -rf "$work" && mkdir -p "$work"
failures=0 passed=0
check() { # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $name"; failures=$((failures + 1)); fi
}

if ! "$cpack" --config "$config" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAILED: cpack"
  exit 1
fi
debs=("$work"/kivara_*.deb)
check "one package, named kivara_VERSION_ARCH.deb" test ${#debs[@]} = 1 -a -f "${debs[0]}"
deb=${debs[0]}

# The files, without the folders.
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort >"$work/files"
id=app.kivara.Kivara
expected=(
  ./usr/bin/kivara
  ./usr/bin/kivara-retime
  ./usr/share/applications/$id.desktop
  ./usr/share/metainfo/$id.metainfo.xml
  ./usr/share/icons/hicolor/scalable/apps/$id.svg
  ./usr/share/man/man1/kivara.1.gz
  ./usr/share/man/man1/kivara-retime.1.gz
  ./usr/share/doc/kivara/copyright
  ./usr/share/doc/kivara/changelog.Debian.gz
  ./usr/share/lintian/overrides/kivara
)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for language in de es fr ja pt_BR; do
  expected+=("./usr/share/kivara/translations/kivara_$language.qm")
done
printf '%s\n' "${expected[@]}" | sort >"$work/expected-files"
check "exactly the programs, their manual pages, the desktop file, the metadata, the icons and the Debian documents" \
  diff -u "$work/expected-files" "$work/files"

field() { dpkg-deb --field "$deb" "$1"; }
check "package name" test "$(field Package)" = kivara
check "architecture of this machine" test "$(field Architecture)" = "$(dpkg --print-architecture)"
depends=$(field Depends)
depends_names=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
# Each library the binaries link, by the Debian package that holds it.
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6openglwidgets6 libqt6svg6 \
               libavcodec59 libavformat59 libavutil57 libswresample4 libmpv2 librubberband2; do
  check "Depends names $library" grep -qxF "$library" <<<"$depends_names"
done
check "Depends names no development package" bash -c '! grep -q -- "-dev$" <<<"$1"' _ "$depends_names"
check "Recommends Qt's Wayland plugin and Qt's own translations" \
  test "$(field Recommends)" = "qt6-wayland, qt6-translations-l10n"

# The installed tree, as the desktop's own tools see it.
mkdir -p "$work/root"
dpkg-deb --extract "$deb" "$work/root"
check "the programs are stripped" \
  bash -c '! file -L "$1"/usr/bin/kivara "$1"/usr/bin/kivara-retime | grep -q "not stripped"' _ "$work/root"
check "the desktop file is valid" desktop-file-validate "$work/root/usr/share/applications/$id.desktop"
check "the metadata and what it refers to are valid" appstreamcli validate-tree --no-net "$work/root"
check "the desktop file starts kivara with the selected files" \
  grep -qx 'Exec=kivara %F' "$work/root/usr/share/applications/$id.desktop"
# The installed programs find their translations under the prefix they are installed in.
check "the installed kivara-retime speaks German" \
  bash -c 'env -u LC_ALL -u LC_MESSAGES LANGUAGE=de "$1/usr/bin/kivara-retime" --help | grep -q "^Aufruf: kivara-retime"' _ "$work/root"
check "the installed kivara speaks Japanese" \
  bash -c 'env -u LC_ALL -u LC_MESSAGES LANGUAGE=ja "$1/usr/bin/kivara" --help | grep -q "^使用法: kivara"' _ "$work/root"

# The copyright file, in Debian's machine-readable format: Kivara under the GPL, and the bundled icons
# under the licence that their own copyright file gives them.
copyright=$work/root/usr/share/doc/kivara/copyright
license_of() { # license_of FILE FILES-PATTERN: the License of the paragraph with that Files line
  awk -v files="Files: $2" '$0 == files { found = 1 } found && /^License:/ { sub(/^License: */, ""); print; exit }' "$1"
}
check "the copyright file is machine-readable" \
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright"
check "Kivara is under the GPL, version 3 or later" test "$(license_of "$copyright" '*')" = 'GPL-3+'
check "the icons keep the licence of their own copyright file" \
  test "$(license_of "$copyright" 'resources/icons/*.svg')" = "$(license_of "$source/resources/icons/COPYING" '*')"

changelog_version=$(zcat "$work/root/usr/share/doc/kivara/changelog.Debian.gz" | dpkg-parsechangelog -l - -S Version)
check "the changelog's latest entry is this package's version" test "$changelog_version" = "$(field Version)"

# The manual pages as `man` shows them: without a complaint from the formatter, and naming every
# option that --help names.
for program in kivara kivara-retime; do
  page=$work/root/usr/share/man/man1/$program.1.gz
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/$program.txt" 2>"$work/$program.warnings"
  check "man shows the page of $program without warnings" test ! -s "$work/$program.warnings"
  cat "$work/$program.warnings"
  options=$("$work/root/usr/bin/$program" --help | grep -oE -- '(^|[ ,[])--?[a-z][a-z-]*' | sed 's/^[ ,[]//' | sort -u)
  check "--help of $program names options" test -n "$options"
  for option in $options; do
    check "the manual page of $program describes $option" grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$work/$program.txt"
  done
done
check "the manual page of kivara-retime lists its exit statuses" \
  bash -c 'sed -n "/^EXIT STATUS/,/^[A-Z]/p" "$1" | grep -qE "^ +130 "' _ "$work/kivara-retime.txt"

# lintian, Debian's own package checker: no error and no warning.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1
  check "lintian finds no error or warning" test $? = 0
  cat "$work/lintian.log"
else
  echo "lintian is not installed: the package was not checked by it"
fi

echo "$passed passed, $failures failed"
[[ $failures -eq 0 ]]
