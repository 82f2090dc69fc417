# Sourced by the scripts here (`source "$(dirname "$0")/lib.sh"`): the tree's
# root, the build folders, running as root, configuring and building a tree,
# running its tests, and stopping a Windows build's Wine server on the way
# out.
# shellcheck shell=bash

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
linux_build="${KESTREL_BUILD_DIR:-$root/build}"
windows_build="${KESTREL_WINDOWS_BUILD_DIR:-$root/build-windows}"
jobs="${KESTREL_JOBS:-$(nproc)}"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# configure_and_build FOLDER [CMAKE OPTION...] [-- BUILD OPTION...]: the
# tree configured into FOLDER (RelWithDebInfo unless an option says
# otherwise) and built there.
configure_and_build() {
  local folder="$1" configure=() build=()
  shift
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do configure+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  build=("$@")
  cmake -S "$root" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" >/dev/null
  cmake --build "$folder" -j"$jobs" "${build[@]}"
}

# run_tests FOLDER [CTEST OPTION...]
run_tests() {
  local folder="$1"
  shift
  (cd "$folder" && ctest --output-on-failure -j"$jobs" "$@")
}

# stop_wine_on_exit FOLDER: the Wine server of FOLDER's prefix outlives the
# programs that started it, so it is stopped however the script ends.
stop_wine_on_exit() {
  # shellcheck disable=SC2064 # the folder is fixed now
  trap "WINEPREFIX='$1/wine-prefix' wineserver -k 2>/dev/null || true" EXIT
}
