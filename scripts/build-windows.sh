#!/usr/bin/env bash
# Configures and builds the 32-bit Windows tree with the mingw-w64 cross
# compiler into build-windows/ (or $KESTREL_WINDOWS_BUILD_DIR), against
# Kestrel for Windows as kestrel-windows/build.sh builds it (once, into a
# cache outside the tree). Extra arguments go to CMake; with
# -DKESTREL_OPENCV_WINDOWS_DIR=/path/to/opencv an OpenCV of your own is used
# instead.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build="$windows_build"
opencv=()
if [[ " $* " != *" -DKESTREL_OPENCV_WINDOWS_DIR="* ]]; then
  opencv=("-DKESTREL_OPENCV_WINDOWS_DIR=$("$root/kestrel-windows/build.sh")")
fi
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i686-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "${opencv[@]}" "$@" >/dev/null
# The build lists each test program's tests by running it under Wine, with
# a timeout; the first program would spend it making the Wine prefix.
"$build/wine-run" cmd /c exit 0 >/dev/null
cmake --build "$build" -j"$jobs"
