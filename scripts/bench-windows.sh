#!/usr/bin/env bash
# Face detection measured on both builds in one run: the Linux build's
# kestrel-detection-bench, then the Windows build's under Wine
# (bench/platforms). Builds both trees first. Extra arguments go to both
# programs (the number of repetitions).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
linux="${KESTREL_BUILD_DIR:-$root/build}"
windows="${KESTREL_WINDOWS_BUILD_DIR:-$root/build-windows}"
"$root/scripts/setup.sh" >/dev/null
"$root/scripts/setup-windows.sh" >/dev/null
"$root/scripts/build.sh" >/dev/null
"$root/scripts/build-windows.sh" >/dev/null
trap 'WINEPREFIX="$windows/wine-prefix" wineserver -k 2>/dev/null || true' EXIT
"$linux/bin/kestrel-detection-bench" "$@"
"$windows/wine-run" "$windows/bin/kestrel-detection-bench.exe" "$@"
