#!/usr/bin/env bash
# The main job: installs what is missing, builds, makes the demo's video from
# Debian's photo of Grace Hopper when it is not there yet, and plays the
# face-tracking frame (examples/face-tracking.json) in the simulated host:
# camera -> image -> face detection -> rectangle collection -> outlines drawn
# on the image, one loop per video frame. Then the two small examples.
# Output: out/ (or $KESTREL_DEMO_OUT); build: build/ (or $KESTREL_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KESTREL_BUILD_DIR:-$root/build}"
out="${KESTREL_DEMO_OUT:-$root/out}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

video="$root/examples/videos/grace-hopper-walk.avi"
if [ ! -f "$video" ]; then
  mkdir -p "$(dirname "$video")"
  "$build/bin/kestrel-demo-video" "$video"
fi

host="$build/bin/kestrel-host"
echo
"$host" play "$root/examples/face-tracking.json" --out "$out/demo" --every 25
echo
"$host" play "$root/examples/star-polygon.json" --out "$out/star-polygon" >/dev/null
"$host" play "$root/examples/annotated-photo.json" --out "$out/annotated-photo" >/dev/null

cat <<MSG

The demo's result:
  $out/demo/face-tracking.avi     the frame window, every loop (Motion JPEG; VLC, mpv or ffplay open it)
  $out/demo/frame-*.png           every 25th loop
The other examples:
  $out/star-polygon/frame-0001.png      a point collection drawn as a polygon
  $out/annotated-photo/frame-0001.png   text and shapes on a loaded photo
MSG
