# The benchmark clips, made once into a cache folder and shared by run.sh and batch.sh.
# Source it after setting `root` (the repository), `cache_dir` and `ff` (the ffmpeg command) and
# defining `die`.

# The file name carries the recipe's version: change the recipe, bump it.
clip_path() { echo "$cache_dir/$1-v2.mp4"; }
clip_sound() { [[ $1 == short ]] && echo speech || echo band; }
clip_seconds() { case $1 in short) echo 60 ;; long) echo 600 ;; 4k) echo 8 ;; esac; }
clip_label() { case $1 in short) echo "60 s 1080p30" ;; long) echo "10 min 360p30" ;; 4k) echo "8 s 2160p60" ;; esac; }
clip_size() { case $1 in short) echo 1920x1080 ;; long) echo 640x360 ;; 4k) echo 3840x2160 ;; esac; }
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
  bash "$root/scripts/make-sound.sh" "$(clip_sound "$name")" "$d" "$path.wav" \
    || { rm -f "$path.wav"; die "making the sound for $path failed"; }
  "${ff[@]}" -f lavfi -i "testsrc2=s=$size:r=$(clip_rate "$name"):d=$d" -i "$path.wav" \
    -map 0:v -map 1:a -c:v libx264 -preset veryfast -crf 23 -pix_fmt yuv420p \
    -c:a aac -b:a 160k -ar 48000 -movflags +faststart -f mp4 "$path.part" \
    || { rm -f "$path.part" "$path.wav"; die "generating $path failed"; }
  rm -f "$path.wav"
  mv "$path.part" "$path"
}
