#!/usr/bin/env bash
# Configures and builds the 32-bit Windows tree with the mingw-w64 cross
# compiler into build-windows/ (or $KESTREL_WINDOWS_BUILD_DIR). Extra
# arguments go to CMake, e.g. -DKESTREL_OPENCV_WINDOWS_DIR=/path/to/opencv.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KESTREL_WINDOWS_BUILD_DIR:-$root/build-windows}"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i686-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
