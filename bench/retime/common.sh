# What the retime benchmarks share: the tools they need, the tool under test, the clips (made once
# into a cache folder), timing a command, medians and the machine's description.
# Source it after setting `root` (the repository), `build_dir`, `cache_dir` and `script` (the
# benchmark's name, for messages).

die() { echo "$script: $*" >&2; exit 2; }

ff=(ffmpeg -nostdin -hide_banner -loglevel error -y)

# Reads one of the options every retime benchmark takes (--build-dir, --cache-dir, --runs) from the
# front of "$@" and sets `taken` to the words it used: 0 when the first is none of them.
take_common_option() {
  taken=0
  case "$1" in
    --build-dir) [[ $# -ge 2 ]] || die "--build-dir needs a folder"; build_dir=$2; taken=2 ;;
    --build-dir=*) build_dir=${1#*=}; taken=1 ;;
    --cache-dir) [[ $# -ge 2 ]] || die "--cache-dir needs a folder"; cache_dir=$2; taken=2 ;;
    --cache-dir=*) cache_dir=${1#*=}; taken=1 ;;
    --runs) [[ $# -ge 2 ]] || die "--runs needs a number"; runs=$2; taken=2 ;;
    --runs=*) runs=${1#*=}; taken=1 ;;
  esac
  if [[ $taken -gt 0 && $1 == --runs* ]]; then
    [[ "$runs" =~ ^[1-9][0-9]*$ ]] || die "--runs must be a positive whole number, not '$runs'"
  fi
}

need_tools() { # tool...
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || die "$tool is not installed (see scripts/packages.txt and scripts/install-deps)"
  done
  [[ -x /usr/bin/time ]] || die "/usr/bin/time is missing (Debian package time; run scripts/install-deps)"
}

# Sets `retime` to the build's kivara-retime, building it first if it is missing.
find_retime() {
  retime="$build_dir/tools/kivara-retime"
  [[ -x "$retime" ]] && return 0
  [[ -f "$build_dir/CMakeCache.txt" ]] || die "$build_dir is not a configured CMake build folder"
  echo "Building kivara-retime in $build_dir ..."
  cmake --build "$build_dir" --target kivara-retime -j"$(nproc)" >/dev/null \
    || die "building kivara-retime failed: run 'cmake --build $build_dir --target kivara-retime' to see why"
  [[ -x "$retime" ]] || die "the build did not produce $retime"
}

# The machine, the commit and how busy the machine is, before a run.
describe_run() {
  echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'),"\
       "$(awk '/MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo) RAM; $(date -u +%Y-%m-%d)"
  echo "kivara-retime: $retime (source at $(git -C "$root" describe --always --dirty 2>/dev/null || echo 'unknown commit'))"
  local load
  load=$(cut -d' ' -f1 /proc/loadavg)
  echo "Load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
  if awk -v l="$load" 'BEGIN { exit !(l > 0.5) }'; then
    echo "  (something else is running: the times will be noisy and may run long)"
  fi
}

# Runs a command under /usr/bin/time; on success sets `timed` to "wall_s cpu_percent maxrss_kib"
# (cpu % = user + system time over wall time: 200 is two cores busy throughout). On failure prints
# the command's last lines and answers false.
time_command() { # log command...
  local log=$1 report
  shift
  report="$log.time"
  if ! /usr/bin/time -v -o "$report" "$@" >"$log" 2>&1; then
    printf '  %q' "$@" >&2; echo >&2
    tail -n 20 "$log" | sed 's/^/  | /' >&2
    grep -E 'Exit status|Command terminated' "$report" | sed 's/^/  | /' >&2 || true
    return 1
  fi
  timed=$(awk -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, p, ":"); w = 0; for (i = 1; i <= n; i++) w = w * 60 + p[i] }
    /User time \(seconds\)/   { u = $2 }
    /System time \(seconds\)/ { s = $2 }
    /Maximum resident set size/ { m = $2 }
    END { printf "%.2f %.0f %d\n", w, (w > 0 ? 100 * (u + s) / w : 0), m }' "$report")
}

median() { # numbers, one per line or space-separated, on stdin; fails on none
  tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) exit 1
    if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

duration() { ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$1"; }

highest_mib() { # KiB figures on stdin
  tr ' ' '\n' | grep . | sort -n | tail -n 1 | awk '{ printf "%.1f", $1 / 1024 }'
}

# ---------------------------------------------------------------- the clips

# The file name carries the recipe's version: change the recipe, bump it.
clip_path() { echo "$cache_dir/$1-v2.mp4"; }
clip_sound() {
  case $1 in short) echo speech ;; mono) echo speech-dual-mono ;; lecture) echo lecture ;; *) echo band ;; esac
}
clip_seconds() { case $1 in short | mono) echo 60 ;; long | lecture) echo 600 ;; 4k) echo 8 ;; esac; }
clip_label() {
  case $1 in
    short) echo "60 s 1080p30" ;; mono) echo "60 s 1080p30 mono" ;; long) echo "10 min 360p30" ;;
    lecture) echo "10 min lecture" ;; 4k) echo "8 s 2160p60" ;;
  esac
}
clip_size() { case $1 in short | mono) echo 1920x1080 ;; long | lecture) echo 640x360 ;; 4k) echo 3840x2160 ;; esac; }
clip_rate() { [[ $1 == 4k ]] && echo 60 || echo 30; }
clip_speed() { [[ $1 == 4k ]] && echo 4 || echo 2; }

make_clip() {
  local name=$1 path size d
  path=$(clip_path "$name")
  [[ -s "$path" ]] && return 0
  d=$(clip_seconds "$name")
  size=$(clip_size "$name")
  mkdir -p "$cache_dir"
  echo "Generating the $(clip_label "$name") clip into $path (once) ..."
  # Written under a temporary name and moved into place, so an interrupted run
  # leaves no half clip behind for the next one.
  if [[ $name == lecture ]]; then
    # About 110 sentences with pauses of 0.3 to 5 s make ten minutes; the video is cut to the sound.
    bash "$root/scripts/make-talk.sh" --sentences 110 --tone pink --tone-level -50 "$path.wav" "$path.pauses" \
      || { rm -f "$path.wav" "$path.pauses"; die "making the talk for $path failed"; }
    rm -f "$path.pauses"
  else
    bash "$root/scripts/make-sound.sh" "$(clip_sound "$name")" "$d" "$path.wav" \
      || { rm -f "$path.wav"; die "making the sound for $path failed"; }
  fi
  "${ff[@]}" -f lavfi -i "testsrc2=s=$size:r=$(clip_rate "$name"):d=$d" -i "$path.wav" \
    -map 0:v -map 1:a -shortest -c:v libx264 -preset veryfast -crf 23 -pix_fmt yuv420p \
    -c:a aac -b:a 160k -ar 48000 -movflags +faststart -f mp4 "$path.part" \
    || { rm -f "$path.part" "$path.wav"; die "generating $path failed"; }
  rm -f "$path.wav"
  mv "$path.part" "$path"
}
