#!/usr/bin/env bash
# Installs what the Windows build and its run under Wine need on Debian 12,
# beyond what scripts/setup.sh installs (CMake, the OpenCV headers, JSON, CLI11, the
# i386 architecture): the 32-bit mingw-w64 cross compiler with the posix
# thread model, GoogleTest's sources (built with that compiler), 32-bit Wine,
# and what kestrel-windows/build.sh builds Kestrel for Windows with: zlib for
# mingw, nasm (libjpeg-turbo's SIMD code), dpkg-dev (to unpack source
# packages) and a deb-src entry for Debian's source packages.
# Safe to run again: it only calls apt when something is missing.
set -euo pipefail
source "$(dirname "$0")/lib.sh"


sources=/etc/apt/sources.list.d/kestrel-debian-sources.sources
if ! cmp -s "$root/kestrel-windows/debian-sources.sources" "$sources"; then
  echo "setup-windows: adding Debian's source packages to apt ($sources)"
  as_root install -m 644 "$root/kestrel-windows/debian-sources.sources" "$sources"
  as_root apt-get update -qq
fi
"$root/scripts/install-packages.sh" setup-windows \
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev \
  libz-mingw-w64-dev nasm dpkg-dev zip \
  googletest \
  wine wine32:i386
