#!/usr/bin/env bash
# The main job on Windows, under Wine: installs what is missing, builds the
# Windows tree (scripts/build-windows.sh), makes the demo's video with the
# Windows build when it is not there yet, and plays the face-tracking frame
# and the two small examples with kestrel-host.exe, as scripts/demo.sh does
# on Linux. Output: out/windows/ (or $KESTREL_DEMO_OUT/windows).
#
#   scripts/demo-windows.sh [--compare]
#
# --compare then plays the Linux demo too (scripts/demo.sh, into out/) and
# checks that both show the same faces (examples/CompareDemoPictures.cpp).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build="$windows_build"
out="${KESTREL_DEMO_OUT:-$root/out}"
compare=false
case "${1:-}" in
  --compare) compare=true ;;
  "") ;;
  *) echo "usage: scripts/demo-windows.sh [--compare]" >&2; exit 2 ;;
esac
"$root/scripts/setup.sh"
"$root/scripts/setup-windows.sh"
mkdir -p "$out/windows"
log="$out/windows/build.log"
echo "demo-windows: building the Windows tree (its output in $log)"
"$root/scripts/build-windows.sh" >"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "demo-windows: the build failed; see $log" >&2; exit 1; }
stop_wine_on_exit "$build"
run() { "$build/wine-run" "$@"; }

video="$root/examples/videos/grace-hopper-walk.avi"
if [ ! -f "$video" ]; then
  mkdir -p "$(dirname "$video")"
  run "$build/bin/kestrel-demo-video.exe" "$video"
fi

host="$build/bin/kestrel-host.exe"
echo
run "$host" play "$root/examples/face-tracking.json" --out "$out/windows/demo" --every 25
run "$host" play "$root/examples/star-polygon.json" --out "$out/windows/star-polygon" >/dev/null
run "$host" play "$root/examples/annotated-photo.json" --out "$out/windows/annotated-photo" >/dev/null

cat <<MSG

The demo under Wine, with the Windows plug-ins:
  $out/windows/demo/face-tracking.avi     the frame window, every loop
  $out/windows/demo/frame-*.png           every 25th loop
  $out/windows/star-polygon/frame-0001.png, $out/windows/annotated-photo/frame-0001.png
MSG

if $compare; then
  KESTREL_DEMO_OUT="$out" "$root/scripts/demo.sh" >/dev/null
  echo
  "$linux_build/bin/kestrel-compare-demo" "$out/demo" "$out/windows/demo"
fi
