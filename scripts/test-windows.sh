#!/usr/bin/env bash
# Installs what is missing, builds Kestrel for Windows once (kestrel-windows/
# build.sh, cached outside the tree), builds the 32-bit Windows tree with the
# mingw-w64 cross compiler into build-windows/ (or $KESTREL_WINDOWS_BUILD_DIR)
# and runs its tests under Wine, headless, in a Wine prefix of that build
# folder: the export and import tables of the plug-ins, the framework's,
# the dependency layer's and all five plug-ins' tests through the Windows
# build of the simulated host, and the demo played under Wine.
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
# wine-run (cmake/wine-run.in) runs again only a program that Wine itself
# crashed after it had passed; every other failure stands.
ctest --output-on-failure -j"${KESTREL_JOBS:-$(nproc)}"
# The demo under Wine, and its pictures against the Linux build's.
"$root/scripts/demo-windows.sh" --compare
