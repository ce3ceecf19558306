#!/usr/bin/env bash
# What reading the element sets as OMM JSON adds to a catalogue run.
#
# Writes a catalogue of 15,000 sets (the three-line file given, its first
# sets repeated to reach the count) as two-line sets and, with
# tools/tle_to_omm, as OMM JSON; runs the catalogue run (improved mode,
# WGS-72) on each in turn, A B A B ..., checks that both give the same
# ephemeris and prints each pair's wall-time ratio JSON / two-line and the
# median ratio. Pairs keep the comparison fair on a shared machine.
#
#   bench/omm_overhead.sh [RUNS] [three-line file]
#   (defaults: 5 pairs, ../shared/data/active-3le.txt)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${1:-5}
source_file=$(realpath "${2:-$root/../shared/data/active-3le.txt}")
sets=15000

if [ ! -x build/sgp4ephem ]; then cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null; fi
cmake --build build --target sgp4ephem tle_to_omm -j 2 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Three lines per set; repeat the file until it holds enough sets.
tr -d '\r' < "$source_file" > "$work/one.txt"
: > "$work/all.txt"
while [ "$(wc -l < "$work/all.txt")" -lt $((3 * sets)) ]; do cat "$work/one.txt" >> "$work/all.txt"; done
head -n $((3 * sets)) "$work/all.txt" > "$work/sets.tle"
build/tle_to_omm json-numbers "$work/sets.tle" > "$work/sets.json"
echo "sets $sets: two-line $(stat -c %s "$work/sets.tle") bytes, JSON $(stat -c %s "$work/sets.json") bytes"

run() {  # file -> wall seconds
  mkdir -p "$work/run"
  cd "$work/run"
  printf 'i\nc\n72\n%s\n' "$1" > answers.txt
  /usr/bin/time -f '%e' -o time.txt "$root/build/sgp4ephem" < answers.txt > console.txt
  cat time.txt
  cd "$root"
}

ratios=()
for i in $(seq "$runs"); do
  a=$(run "$work/sets.tle"); sum_a=$(sha256sum < "$work/run/ephmall.out")
  b=$(run "$work/sets.json"); sum_b=$(sha256sum < "$work/run/ephmall.out")
  if [ "$sum_a" != "$sum_b" ]; then echo "the JSON run's ephemeris differs" >&2; exit 1; fi
  r=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", b / a }')
  ratios+=("$r")
  echo "pair $i: two-line ${a} s, JSON ${b} s, ratio $r"
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END { print "median ratio JSON / two-line: " v[int((NR + 1) / 2)] }'
