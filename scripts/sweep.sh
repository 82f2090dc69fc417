#!/usr/bin/env bash
# Builds the tree and runs the bad-input sweep over the five plug-ins:
#   scripts/sweep.sh --seed S --rounds N [--only TEXT] [--case-seconds T]
# The same seed gives the same cases; see reliability/README.md.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build="$linux_build"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$build/bin"
exec ./kestrel-sweep "$@"
