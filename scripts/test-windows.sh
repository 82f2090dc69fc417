#!/usr/bin/env bash
# Installs what is missing, builds the 32-bit Windows tree with the mingw-w64
# cross compiler into build-windows/ (or $KESTREL_WINDOWS_BUILD_DIR) and runs
# its tests under Wine, headless, in a Wine prefix of that build folder: the
# export directories of the plug-ins, and the framework and collection tests
# through the Windows build of the simulated host. The plug-ins that use
# OpenCV are compiled, not linked (cmake/OpenCVModules.cmake).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export KESTREL_WINDOWS_BUILD_DIR="${KESTREL_WINDOWS_BUILD_DIR:-$root/build-windows}"
build="$KESTREL_WINDOWS_BUILD_DIR"
"$root/scripts/setup.sh"
"$root/scripts/setup-windows.sh"
# The build already runs test programs under Wine (to list their tests); the
# prefix's server outlives them, so it is stopped however this script ends.
trap 'WINEPREFIX="$build/wine-prefix" wineserver -k 2>/dev/null || true' EXIT
"$root/scripts/build-windows.sh"
cd "$build"
# Under Wine a test process now and then dies of a segmentation fault while
# it exits, after its test has finished and reported (seen once in about 20
# runs, on a skipped test as on passed ones); a test that fails for itself
# fails again on the second and third run.
ctest --output-on-failure -j"$(nproc)" --repeat until-pass:3
