#!/usr/bin/env bash
# Records the expected outputs of the reference runs listed in runs.txt: for
# each run, the ephemeris and the console text of the program given (default
# build/sgp4ephem), compressed into expected/. The reference test compares
# every later build with them byte for byte.
#
# Re-record only when a change is meant to alter printed digits or console
# text, and say so in the commit: the recorded files are what tells a wanted
# change from an unwanted one.
#
#   tests/reference/record.sh [program]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../../build/sgp4ephem}")
[ -x "$program" ] || { echo "no program at $program: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$here/expected"

while read -r name ephemeris input; do
  case "$name" in ''|'#'*) continue ;; esac
  mkdir "$work/$name"
  cp "$here/$input" "$work/$name/"
  if ! (cd "$work/$name" && "$program" < "$here/$name.answers" > console.txt); then
    echo "$name: the program failed" >&2
    exit 1
  fi
  # -n leaves out the file name and time, so recording twice gives the same bytes.
  gzip -9 -n -c "$work/$name/$ephemeris" > "$here/expected/$name.ephemeris.gz"
  gzip -9 -n -c "$work/$name/console.txt" > "$here/expected/$name.console.gz"
  printf '%-16s %8d ephemeris lines\n' "$name" "$(wc -l < "$work/$name/$ephemeris")"
done < "$here/runs.txt"
