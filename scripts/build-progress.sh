#!/usr/bin/env bash
# build-progress.sh LABEL LOG: reads a CMake build's output on its standard
# input, keeps all of it in LOG and shows how far the build is on standard
# error, "LABEL 42%": one line kept up to date on a terminal, elsewhere a
# line at every tenth. Used by the scripts whose builds would otherwise run
# silently for minutes.
set -uo pipefail
label="$1"
log="$2"
: >"$log"
shown=-1
while IFS= read -r line; do
  printf '%s\n' "$line" >>"$log"
  if [[ "$line" =~ ^\[\ *([0-9]+)%\] ]]; then
    percent="${BASH_REMATCH[1]}"
    if [ -t 2 ]; then
      [ "$percent" != "$shown" ] && printf '\r%s %3d%%' "$label" "$percent" >&2
      shown="$percent"
    elif [ $((percent / 10)) -gt "$shown" ]; then
      shown=$((percent / 10))
      printf '%s %d%%\n' "$label" "$percent" >&2
    fi
  fi
done
if [ -t 2 ] && [ "$shown" != -1 ]; then printf '\n' >&2; fi
