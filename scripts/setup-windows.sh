#!/usr/bin/env bash
# Installs what the Windows build and its run under Wine need on Debian 12,
# beyond what scripts/setup.sh installs (CMake, the OpenCV headers, JSON, CLI11, the
# i386 architecture): the 32-bit mingw-w64 cross compiler with the posix
# thread model, GoogleTest's sources (built with that compiler) and 32-bit
# Wine. Safe to run again: it only calls apt when a package is missing.
set -euo pipefail
"$(dirname "$0")/install-packages.sh" setup-windows \
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev \
  googletest \
  wine wine32:i386
