#!/usr/bin/env bash
# Writes docs/reference.md, its edition for authors docs/authors-reference.md
# (which the Windows bundle ships) and the editor pictures beside them from
# the built plug-ins (build first: scripts/build.sh). Given a directory,
# writes there instead; the reference test compares such fresh pages with
# docs/.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build="$linux_build"
out="${1:-$root/docs}"
bin="$build/bin"
if [ ! -x "$bin/kestrel-host" ]; then
  echo "reference: $bin/kestrel-host is not built; run scripts/build.sh first" >&2
  exit 1
fi
# In the order of the typical event: camera, image, collections, main; each
# plug-in's description beside its resources.
plugins=()
descriptions=()
for folder in camera image collections/points collections/rectangles main; do
  plugins+=("$bin/kestrel-$(basename "$folder").mfx")
  descriptions+=(--description "$root/$folder/resources/description.md")
done
"$bin/kestrel-host" reference "$out" "${plugins[@]}" "${descriptions[@]}"
"$bin/kestrel-host" reference "$out" "${plugins[@]}" "${descriptions[@]}" --for-authors
