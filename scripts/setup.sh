#!/usr/bin/env bash
# Installs everything the 32-bit build, the tests and the demo need on Debian 12.
# Safe to run again: it only calls apt when a package is missing.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

packages=(
  cmake make g++-multilib binutils-mingw-w64-i686
  libgtest-dev:i386 libgmock-dev:i386 libbenchmark-dev:i386
  libopencv-core-dev:i386 libopencv-imgproc-dev:i386 libopencv-imgcodecs-dev:i386
  libopencv-videoio-dev:i386 libopencv-objdetect-dev:i386 libopencv-highgui-dev:i386
  libjpeg-dev:i386 zlib1g-dev:i386
  opencv-data python-matplotlib-data nlohmann-json3-dev libcli11-dev
  libc6-dbg:i386 valgrind
  # Makes the tests' H.264, VP9 and XVID videos; i386, so that it decodes
  # them with the very libraries the 32-bit build reads them with.
  ffmpeg:i386
)

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
fi
"$root/scripts/install-packages.sh" setup "${packages[@]}"
