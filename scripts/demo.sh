#!/usr/bin/env bash
# The main job: installs what is missing, builds what the demo needs, makes
# the demo's video from Debian's photo of Grace Hopper when it is not there
# yet, and plays the face-tracking frame (examples/face-tracking.json) in the
# simulated host: camera -> image -> face detection -> rectangle collection ->
# outlines drawn on the image, one loop per video frame. Then the smaller
# examples.
# Output: out/ (or $KESTREL_DEMO_OUT); build: build/ (or $KESTREL_BUILD_DIR),
# whose output goes to build/demo-build.log.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build="$linux_build"
out="${KESTREL_DEMO_OUT:-$root/out}"
"$root/scripts/setup.sh"

mkdir -p "$build"
log="$build/demo-build.log"
echo "demo: building the host, the five plug-ins and the video maker (log: $log)"
if ! configure_and_build "$build" -- --target demo-programs 2>&1 | "$root/scripts/build-progress.sh" "demo: built" "$log"; then
  echo "demo: the build failed; the end of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi

video="$root/examples/videos/grace-hopper-walk.avi"
if [ ! -f "$video" ]; then
  mkdir -p "$(dirname "$video")"
  echo "demo: making the video $video from Debian's photo, once"
  "$build/bin/kestrel-demo-video" "$video"
fi

host="$build/bin/kestrel-host"
echo
"$host" play "$root/examples/face-tracking.json" --out "$out/demo" --every 25
echo
for example in star-polygon annotated-photo faces-in-photo; do
  "$host" play "$root/examples/$example.json" --out "$out/$example" >/dev/null
done

cat <<MSG

The demo's result:
  $out/demo/face-tracking.avi     the frame window, every loop (Motion JPEG; VLC, mpv or ffplay open it)
  $out/demo/frame-*.png           every 25th loop, and the last
The other examples:
  $out/star-polygon/frame-0001.png              a point collection drawn as a polygon
  $out/annotated-photo/frame-0001.png           text and shapes on a loaded photo
  $out/faces-in-photo/faces-in-photo.png        the faces found in a photo, outlined, as the frame saved it
What a frame does, call by call:
  $host play $root/examples/faces-in-photo.json --trace --out $out/faces-in-photo
MSG
