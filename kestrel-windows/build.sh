#!/usr/bin/env bash
# kestrel-windows/build.sh: builds Kestrel for 32-bit Windows (OpenCV 4.6 with
# libjpeg-turbo and libpng, zlib from libz-mingw-w64-dev, and FFmpeg's
# libraries for reading video files) from Debian's own source packages with
# the mingw-w64 i686 compiler (posix threads), and prints the folder it is
# installed in.
#
# The result is kept in a cache folder outside the source tree,
#   ${KESTREL_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrel}/windows/<key>
# where <key> is a hash of everything that goes into it: this script (so every
# option below), the compiler's and the packages' versions and the versions of
# the source packages. A later run with the same key
# prints the folder at once; a changed key builds anew beside the old one.
#
# Needs: scripts/setup-windows.sh (compilers, nasm, dpkg-dev, the deb-src entry).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${KESTREL_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrel}/windows"
jobs="${KESTREL_JOBS:-$(nproc)}"
host=i686-w64-mingw32
cc=$host-gcc-posix
cxx=$host-g++-posix

log() { echo "kestrel-windows: $*" >&2; }

# The source packages, at the versions this script was last built and tested
# with. Pinned, so the cache key is known without the network and a rebuild
# gives the same DLLs; a version the mirror no longer has fails the fetch,
# and is then updated here.
# ffmpeg is the version of Debian 12's own Linux FFmpeg, so that both
# platforms decode a video with the same code.
sources=(opencv=4.6.0+dfsg-12 libjpeg-turbo=1:2.1.5-2 libpng1.6=1.6.39-2+deb12u5 ffmpeg=7:5.1.9-0+deb12u1)

key_text() {
  sha256sum "$here/build.sh" | cut -d' ' -f1
  $cxx --version | head -n1
  dpkg-query -W -f='${Package} ${Version}\n' \
    g++-mingw-w64-i686-posix mingw-w64-i686-dev libz-mingw-w64-dev nasm cmake
}

key="$(key_text | sha256sum | cut -c1-16)"
prefix="$cache/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/$key.work"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
trap 'rm -rf "$work"' EXIT
start=$SECONDS
log "building into $prefix (key $key; logs in $work while it runs)"

cd "$work/src"
for pinned in "${sources[@]}"; do
  p="${pinned%%=*}"
  log "fetching the source package $pinned"
  apt-get source --download-only "$pinned" >"$work/fetch-$p.log" 2>&1 || {
    cat "$work/fetch-$p.log" >&2
    log "could not fetch $pinned (is scripts/setup-windows.sh's deb-src entry in place? has the mirror moved on?)"
    exit 1
  }
  version="${pinned#*=}"
  dpkg-source --no-check -x "${p}_${version#*:}.dsc" "$p" >"$work/unpack-$p.log" 2>&1 ||
    { cat "$work/unpack-$p.log" >&2; exit 1; }
done

toolchain="$work/toolchain.cmake"
cat >"$toolchain" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER $cc)
set(CMAKE_CXX_COMPILER $cxx)
set(CMAKE_RC_COMPILER $host-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)
set(CMAKE_FIND_ROOT_PATH /usr/$host $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# What ships names no folder of this machine: sources and builds below the
# work folder appear by their relative paths in __FILE__ and debugging data.
set(CMAKE_C_FLAGS_INIT "-ffile-prefix-map=$work/=")
set(CMAKE_CXX_FLAGS_INIT "-ffile-prefix-map=$work/=")
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# OpenCV keeps its configure summary in its DLL (cv::getBuildInformation):
# the folders of this machine in it become what they stand for.
after_configure() {
  local name="$1" b="$2" summary
  [ "$name" = opencv ] || return 0
  for summary in $(find "$b" -name version_string.inc); do
    sed -i -e "s|$work|<build>|g" -e "s|$prefix|<prefix>|g" -e "s|$HOME|~|g" "$summary"
  done
}

# build NAME SOURCE-DIR CMAKE-OPTIONS...: configures, builds and installs one
# package into the prefix, its output in a log shown only when it fails.
# Configured for the prefix /kestrel, since OpenCV keeps the prefix it was
# configured with in its DLL, and installed into the real one.
build() {
  local name="$1" source="$2"
  shift 2
  log "building $name"
  local b="$work/build-$name"
  if ! { cmake -S "$source" -B "$b" -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
           -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/kestrel "$@" &&
         after_configure "$name" "$b" && cmake --build "$b" -j"$jobs" && cmake --install "$b" --prefix "$prefix"; } \
      >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log" >&2
    log "$name failed; its whole log: $work/$name.log (kept)"
    trap - EXIT
    exit 1
  fi
}

build libjpeg-turbo "$work/src/libjpeg-turbo" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DWITH_JPEG8=OFF \
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON
build libpng "$work/src/libpng1.6" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF \
  -DZLIB_LIBRARY=/usr/$host/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$host/include

# FFmpeg as the LGPL DLLs a video reader needs (avformat, avcodec, avutil,
# swscale): only the local-file protocol (no network, devices, pipes or
# concatenations), the demuxers of the containers the camera's file check
# lets through, the parsers and decoders of the common video formats, and
# nothing that writes. The demuxers of raw streams are there because the
# MPEG program stream's demuxer tells a stream's codec with their probes. The
# x86 assembly is built (nasm), as in Debian's i386 FFmpeg. zlib (compressed
# Matroska tracks and QuickTime headers) is linked in statically: a folder
# that holds only libz.a comes first on the library path.
ffmpeg_demuxers=avi,mov,matroska,mpegps,mpegts,asf,flv,ogg,gif,mpegvideo,m4v,h264,hevc
ffmpeg_decoders=h264,hevc,mpeg4,h263,msmpeg4v1,msmpeg4v2,msmpeg4v3,mpeg1video,mpeg2video,vp8,vp9,mjpeg
ffmpeg_decoders+=,theora,vp3,wmv1,wmv2,wmv3,vc1,flv,vp6f,rawvideo,gif
ffmpeg_parsers=h264,hevc,mpeg4video,mpegvideo,vp8,vp9,vp3,mjpeg,vc1,h263
ffmpeg_options=(
  --target-os=mingw32 --arch=x86 --enable-cross-compile --cross-prefix=$host- --cc=$cc --cxx=$cxx
  --enable-shared --disable-static --disable-programs --disable-doc --disable-debug
  --disable-autodetect --enable-w32threads --enable-zlib
  --disable-avdevice --disable-avfilter --disable-swresample --disable-network
  --disable-everything --enable-protocol=file
  --enable-demuxer=$ffmpeg_demuxers --enable-decoder=$ffmpeg_decoders --enable-parser=$ffmpeg_parsers
)
log "building ffmpeg"
mkdir -p "$work/build-ffmpeg" "$work/static-zlib"
ln -sf /usr/$host/lib/libz.a "$work/static-zlib/libz.a"
# FFmpeg keeps its configure line in its DLLs and its sources' paths in
# __FILE__: configured by relative paths, installed through DESTDIR, they
# name no folder of this machine.
if ! (cd "$work/build-ffmpeg" &&
      ../src/ffmpeg/configure --prefix=/ "${ffmpeg_options[@]}" \
        --extra-cflags="-I/usr/$host/include" --extra-ldflags="-L../static-zlib" &&
      make -j"$jobs" && make install DESTDIR="$prefix") >"$work/ffmpeg.log" 2>&1; then
  tail -n 60 "$work/ffmpeg.log" >&2
  log "ffmpeg failed; its whole log: $work/ffmpeg.log (kept)"
  trap - EXIT
  exit 1
fi

# What OpenCV's FFmpeg detection needs to know, as a CMake package: on
# Windows it does not use pkg-config.
mkdir -p "$prefix/lib/cmake/FFMPEG"
{
  echo "set(FFMPEG_FOUND TRUE)"
  echo "set(FFMPEG_INCLUDE_DIRS \"$prefix/include\")"
  echo "set(FFMPEG_LIBRARIES)"
  for lib in avcodec avformat avutil swscale; do
    echo "list(APPEND FFMPEG_LIBRARIES \"$prefix/lib/lib$lib.dll.a\")"
    echo "set(FFMPEG_lib${lib}_VERSION $(sed -n 's/^Version: //p' "$prefix/lib/pkgconfig/lib$lib.pc"))"
  done
} >"$prefix/lib/cmake/FFMPEG/FFMPEGConfig.cmake"

# OpenCV as one DLL (opencv_world) with the image codecs linked in. Every
# module that catches what OpenCV throws must share one C++ runtime with it,
# so OpenCV, our layer and the plug-ins that use them link libstdc++ and
# libgcc as DLLs (the dwarf-2 unwinder of a static libgcc stops at the
# module's edge). Parallel loops run on OpenMP (libgomp from the compiler).
# Video files are read by the FFmpeg above, built into videoio; OpenCV's
# Windows default, a prebuilt FFmpeg plug-in downloaded at configure time,
# is off, and so is loading plug-ins.
build opencv "$work/src/opencv" \
  -DBUILD_SHARED_LIBS=ON -DBUILD_opencv_world=ON \
  -DBUILD_LIST=core,imgproc,imgcodecs,videoio,objdetect,highgui \
  -DCPU_BASELINE=SSE2 \
  -DWITH_OPENMP=ON -DWITH_PTHREADS_PF=OFF \
  -DWITH_IPP=OFF -DWITH_ITT=OFF -DWITH_OPENCL=OFF -DWITH_PROTOBUF=OFF -DWITH_ADE=OFF \
  -DWITH_EIGEN=OFF -DWITH_LAPACK=OFF -DWITH_QUIRC=OFF -DWITH_VA=OFF -DWITH_VA_INTEL=OFF \
  -DWITH_FFMPEG=ON -DOPENCV_FFMPEG_SKIP_DOWNLOAD=ON -DOPENCV_FFMPEG_USE_FIND_PACKAGE=FFMPEG \
  -DFFMPEG_DIR="$prefix/lib/cmake/FFMPEG" -DVIDEOIO_ENABLE_PLUGINS=OFF \
  -DWITH_GSTREAMER=OFF -DWITH_MSMF=OFF -DWITH_DSHOW=ON -DWITH_OBSENSOR=OFF \
  -DWITH_TIFF=OFF -DWITH_WEBP=OFF -DWITH_OPENJPEG=OFF -DWITH_JASPER=OFF -DWITH_OPENEXR=OFF \
  -DWITH_JPEG=ON -DBUILD_JPEG=OFF -DJPEG_INCLUDE_DIR="$prefix/include" -DJPEG_LIBRARY="$prefix/lib/libjpeg.a" \
  -DWITH_PNG=ON -DBUILD_PNG=OFF -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a" \
  -DBUILD_ZLIB=OFF -DZLIB_LIBRARY=/usr/$host/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$host/include \
  -DBUILD_TESTS=OFF -DBUILD_PERF_TESTS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_opencv_apps=OFF \
  -DBUILD_JAVA=OFF -DBUILD_opencv_python3=OFF -DBUILD_DOCS=OFF -DOPENCV_GENERATE_PKGCONFIG=OFF

# What a Windows user needs beside the DLLs: the licences of what they hold.
mkdir -p "$prefix/licences"
cp "$work/src/opencv/LICENSE" "$prefix/licences/opencv.txt"
cp "$work/src/libjpeg-turbo/LICENSE.md" "$prefix/licences/libjpeg-turbo.md"
cp "$work/src/libpng1.6/LICENSE" "$prefix/licences/libpng.txt"
cp "$work/src/ffmpeg/COPYING.LGPLv2.1" "$prefix/licences/ffmpeg-COPYING.LGPLv2.1.txt"
cp "$work/src/ffmpeg/LICENSE.md" "$prefix/licences/ffmpeg-LICENSE.md"
ffmpeg_version="$(printf '%s\n' "${sources[@]}" | sed -n 's/^ffmpeg=//p')"
cat >"$prefix/licences/ffmpeg-source.txt" <<EOF
The FFmpeg DLLs (avformat-59.dll, avcodec-59.dll, avutil-57.dll,
swscale-6.dll) are FFmpeg ${ffmpeg_version#*:}, under the GNU Lesser General
Public License 2.1 or later (ffmpeg-COPYING.LGPLv2.1.txt), built without any
GPL or non-free part from Debian's source package ffmpeg ${ffmpeg_version}
(apt-get source ffmpeg=${ffmpeg_version}; also at
https://snapshot.debian.org/package/ffmpeg/${ffmpeg_version#*:}/) with
Debian's patches and no change of ours, with the mingw-w64 i686 compiler
($($cc --version | head -n1)) and with zlib linked in
($(dpkg-query -W -f='${Package} ${Version}' libz-mingw-w64-dev)). Configured with

  ./configure --prefix=/ ${ffmpeg_options[*]} --extra-cflags=-I/usr/$host/include --extra-ldflags=-L<a folder holding only libz.a>

and installed with make install DESTDIR=PREFIX.

and built with 'make install'. To use FFmpeg with changes of your own, build
it from those sources the same way and put its DLLs in place of these.
EOF
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$prefix/licences/zlib.txt"
for p in opencv libjpeg-turbo libpng1.6 ffmpeg; do
  cp "$work/src/$p/debian/copyright" "$prefix/licences/$p.debian-copyright"
done
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$prefix/licences/gcc-runtime.txt" 2>/dev/null ||
  cp /usr/share/doc/g++-mingw-w64-i686-posix/copyright "$prefix/licences/gcc-runtime.txt"
cp /usr/share/doc/mingw-w64-i686-dev/copyright "$prefix/licences/mingw-w64-runtime.txt"
key_text >"$prefix/key.txt"
echo "$((SECONDS - start))" >"$prefix/build-seconds"
touch "$prefix/.complete"
log "built in $((SECONDS - start)) s"
echo "$prefix"
