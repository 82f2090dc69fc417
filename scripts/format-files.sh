# Sourced by format.sh and check-format.sh: the clang-format they share and
# the sources of the folders they are given.

# Line breaks differ from one clang-format release to the next, so the tree
# is formatted by one: 14, Debian 12's.
format_tool() {
  "$root/scripts/install-packages.sh" clang-format clang-format-14 >/dev/null
  echo clang-format-14
}

# The folders listed in scripts/formatted-folders, one a line.
listed_folders() {
  grep -v -e '^#' -e '^[[:space:]]*$' "$root/scripts/formatted-folders"
}

# The C and C++ sources git tracks in the folders given, NUL-separated, so
# build folders and files not yet added are left alone.
sources_in() {
  [ $# -gt 0 ] || return 0
  local patterns=() folder extension
  for folder in "$@"; do
    for extension in c cc cpp h hpp; do
      patterns+=("${folder%/}/*.$extension")
    done
  done
  git -C "$root" ls-files -z -- "${patterns[@]}"
}
