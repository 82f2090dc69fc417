#!/usr/bin/env bash
# Configures and builds the 32-bit tree into build/ (or $KESTREL_BUILD_DIR).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
configure_and_build "$linux_build"
