#!/usr/bin/env bash
# install-packages.sh NAME PACKAGE...: installs, with one apt run, those of the
# Debian packages that are missing; when none is, apt is not called at all.
# NAME starts the line that says what is installed.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
name="$1"
shift

missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "$name: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
echo "$name: all packages present"
