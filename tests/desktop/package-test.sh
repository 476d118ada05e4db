#!/usr/bin/env bash
# Builds the Debian package as `make package` does, into a folder of its own, and reads it back
# with dpkg-deb: what it installs, what it depends on, and whether the desktop's tools accept the
# desktop file and metadata it carries. Usage: package-test.sh CPACK CPACK-CONFIG WORK-FOLDER
set -uo pipefail
cpack=$1 config=$2 work=$3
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
)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
printf '%s\n' "${expected[@]}" | sort >"$work/expected-files"
check "exactly the program, the tool, the desktop file, the metadata and the icons" \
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
check "Recommends Qt's Wayland plugin" test "$(field Recommends)" = qt6-wayland

# The installed tree, as the desktop's own tools see it.
mkdir -p "$work/root"
dpkg-deb --extract "$deb" "$work/root"
check "the programs are stripped" \
  bash -c '! file -L "$1"/usr/bin/kivara "$1"/usr/bin/kivara-retime | grep -q "not stripped"' _ "$work/root"
check "the desktop file is valid" desktop-file-validate "$work/root/usr/share/applications/$id.desktop"
check "the metadata and what it refers to are valid" appstreamcli validate-tree --no-net "$work/root"
check "the desktop file starts kivara with the selected files" \
  grep -qx 'Exec=kivara %F' "$work/root/usr/share/applications/$id.desktop"

echo "$passed passed, $failures failed"
[[ $failures -eq 0 ]]
