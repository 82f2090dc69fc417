#!/usr/bin/env bash
# Applies the formatter to the folders given, or with none to every folder
# in scripts/formatted-folders:
#
#   scripts/format.sh simulated-host main
#
# Formatting a folder for the first time is a commit of its own, with the
# folder's line added to scripts/formatted-folders, so CI keeps it so.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
. "$root/scripts/format-files.sh"
tool="$(format_tool)"
if [ $# -eq 0 ]; then
  mapfile -t folders < <(listed_folders)
else
  folders=("$@")
fi
for folder in "${folders[@]}"; do
  [ -d "$root/$folder" ] || { echo "format: no folder $folder" >&2; exit 2; }
done
cd "$root"
sources_in "${folders[@]}" | xargs -0 -r "$tool" -i
