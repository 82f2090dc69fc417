#!/usr/bin/env bash
# What an author installs: builds the Windows tree (scripts/build-windows.sh)
# and installs it into out/windows/kestrel-for-mmf2/ (or
# $KESTREL_DEMO_OUT/windows/...), with the five .mfx, the DLLs that go beside
# the host, the reference, the licences and a README for authors, without
# debugging sections, then zips that folder beside it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build="$windows_build"
out="${KESTREL_DEMO_OUT:-$root/out}/windows"
bundle="$out/kestrel-for-mmf2"
"$root/scripts/setup.sh" >/dev/null
"$root/scripts/setup-windows.sh" >/dev/null
"$root/scripts/build-windows.sh" >/dev/null
rm -rf "$bundle" "$bundle.zip"
cmake --install "$build" --prefix "$bundle" >/dev/null
# Without their debugging sections: the compiler's runtime DLLs come with
# theirs, and the build keeps ours (RelWithDebInfo).
i686-w64-mingw32-strip --strip-debug "$bundle"/dlls/*.dll "$bundle"/extensions/*.mfx
(cd "$out" && zip -qr "kestrel-for-mmf2.zip" "kestrel-for-mmf2")
echo "bundle-windows: $bundle/ and $bundle.zip:"
(cd "$bundle" && find . -type f | sort | sed 's|^\./|  |')
