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
echo "bundle-windows: installing what is missing"
"$root/scripts/setup.sh" >/dev/null
"$root/scripts/setup-windows.sh" >/dev/null
# Kestrel for Windows is built once into its cache (10 to 40 minutes), then
# the tree; both show how far they are.
mkdir -p "$build"
log="$build/bundle-build.log"
echo "bundle-windows: building the Windows tree (log: $log)"
if ! "$root/scripts/build-windows.sh" 2>&1 | "$root/scripts/build-progress.sh" "bundle-windows: built" "$log"; then
  echo "bundle-windows: the build failed; the end of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
echo "bundle-windows: installing into $bundle"
rm -rf "$bundle" "$bundle.zip"
cmake --install "$build" --prefix "$bundle" >/dev/null
# Without their debugging sections: the compiler's runtime DLLs come with
# theirs, and the build keeps ours (RelWithDebInfo).
i686-w64-mingw32-strip --strip-debug "$bundle"/dlls/*.dll "$bundle"/extensions/*.mfx
echo "bundle-windows: zipping"
(cd "$out" && zip -qr "kestrel-for-mmf2.zip" "kestrel-for-mmf2")
echo "bundle-windows: $bundle/ and $bundle.zip:"
(cd "$bundle" && find . -type f | sort | sed 's|^\./|  |')
