#!/usr/bin/env bash
# Builds the whole 32-bit tree, tests included, as CMake's Release type into
# build-release/ (or $KESTREL_RELEASE_BUILD_DIR). GCC warns at -O3 where it
# does not at the default's -O2 (its inlining finds more to judge, rightly or
# not), and warnings stop the build, so CI builds this type too. Its tests
# are built, not run: the same sources pass them at -O2 and under the
# sanitizers, and CI's time goes to those.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
configure_and_build "${KESTREL_RELEASE_BUILD_DIR:-$root/build-release}" -DCMAKE_BUILD_TYPE=Release
