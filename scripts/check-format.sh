#!/usr/bin/env bash
# Fails, naming each line, where a source in a folder of
# scripts/formatted-folders is not as the formatter writes it
# (scripts/format.sh FOLDER rewrites it so).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
. "$root/scripts/format-files.sh"
tool="$(format_tool)"
mapfile -t folders < <(listed_folders)
cd "$root"
if sources_in "${folders[@]}" | xargs -0 -r "$tool" --dry-run -Werror; then
  echo "check-format: every folder of scripts/formatted-folders is formatted"
else
  echo "check-format: run scripts/format.sh on the folders above" >&2
  exit 1
fi
