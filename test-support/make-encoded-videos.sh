#!/usr/bin/env bash
# make-encoded-videos.sh FOLDER: the videos the plug-ins' tests play in the
# formats authors have, made before those tests run (a CTest fixture) by
# Debian's ffmpeg from Debian's photo: H.264 in MP4 (libx264), VP9 in WebM
# (libvpx) and XVID in AVI (libxvidcore), 30 frames of 384x320 in which the
# face moves 3 px a frame. Beside each, NAME-001.png, NAME-002.png, ...: its
# frames as Debian's FFmpeg decodes them into BGR, which is what the Linux
# build's capture gives (its tests check that), so the Windows build's frames
# are compared with the Linux build's. FOLDER is made anew.
set -euo pipefail
folder="$1"
photo=/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg
scene="scale=256:300,pad=512:320:128:10,crop=384:320:'n*3':0,format=yuv420p"
rm -rf "$folder"
mkdir -p "$folder"

# encode NAME FILE ENCODER-OPTIONS...
encode() {
  local name="$1" file="$folder/$2"
  shift 2
  ffmpeg -v error -nostdin -loop 1 -framerate 25 -i "$photo" -frames:v 30 -vf "$scene" "$@" "$file"
  ffmpeg -v error -nostdin -i "$file" -vf format=bgr24 "$folder/$name-%03d.png"
}
encode h264 h264.mp4 -c:v libx264 -preset veryfast
encode vp9 vp9.webm -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -b:v 500k
encode xvid xvid.avi -c:v libxvid -vtag XVID -q:v 4
