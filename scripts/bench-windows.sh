#!/usr/bin/env bash
# Face detection measured on both builds in one run: the Linux build's
# kestrel-detection-bench, then the Windows build's under Wine
# (bench/platforms). Builds both trees first. Extra arguments go to both
# programs (the number of repetitions).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
linux="$linux_build"
windows="$windows_build"
"$root/scripts/setup.sh" >/dev/null
"$root/scripts/setup-windows.sh" >/dev/null
"$root/scripts/build.sh" >/dev/null
"$root/scripts/build-windows.sh" >/dev/null
stop_wine_on_exit "$windows"
"$linux/bin/kestrel-detection-bench" "$@"
"$windows/wine-run" "$windows/bin/kestrel-detection-bench.exe" "$@"
