#!/usr/bin/env bash
# Whole-program speed and output fingerprint.
#
# Runs a catalogue run (improved mode, WGS-72) over an element-set file,
# reports wall time, lines per second, the ratio to copying the produced
# ephemeris (the I/O floor on the same machine in the same run), processor
# time, peak resident memory, and SHA-256 checksums of the ephemeris and the
# console output. With --all it also fingerprints an afspc/WGS-84 catalogue run and
# the verification and manual runs over the bundled samples, so that an
# optimisation can be shown not to change a single output byte.
#
#   bench/catalogue.sh [--all] [element-set file]   (default: ../shared/data/active.tle)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

all=0
if [ "${1:-}" = "--all" ]; then all=1; shift; fi
catalogue=$(realpath "${1:-$root/../shared/data/active.tle}")

if [ ! -x build/sgp4ephem ]; then cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null; fi
cmake --build build --target sgp4ephem -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
program="$root/build/sgp4ephem"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fingerprint() {  # name dir ephemeris-file
  printf '%-28s ephemeris %s  console %s\n' "$1" \
    "$(sha256sum < "$2/$3" | cut -c1-16)" "$(sha256sum < "$2/console.txt" | cut -c1-16)"
}

mkdir "$work/run"
cd "$work/run"
printf 'i\nc\n72\n%s\n' "$catalogue" > answers.txt
/usr/bin/time -v -o time.txt "$program" < answers.txt > console.txt
wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' time.txt)
seconds=$(echo "$wall" | awk -F: '{ if (NF == 3) print $1*3600 + $2*60 + $3; else print $1*60 + $2 }')
rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' time.txt)
# Processor time, user and system: steadier than the wall time on a shared
# machine, and the system part (the kernel's copy into the page cache)
# varies most from run to run.
user=$(awk -F': ' '/User time \(seconds\)/ {print $2}' time.txt)
system=$(awk -F': ' '/System time \(seconds\)/ {print $2}' time.txt)
lines=$(wc -l < ephmall.out)
bytes=$(stat -c %s ephmall.out)
# The copy's time varies with the page cache and write-back: take the
# median of three.
copies=()
for _ in 1 2 3; do
  copy_start=$(date +%s.%N)
  cp ephmall.out copy.out
  copy_end=$(date +%s.%N)
  copies+=("$(echo "$copy_start $copy_end" | awk '{printf "%.3f", $2 - $1}')")
  rm -f copy.out
done
copy=$(printf '%s\n' "${copies[@]}" | sort -n | sed -n 2p)

echo "catalogue: $catalogue"
printf 'lines %d, bytes %d\n' "$lines" "$bytes"
printf 'wall %.2f s, %.0f lines/s, copy of the output %.3f s, ratio %.1f\n' \
  "$seconds" "$(echo "$lines $seconds" | awk '{print $1 / $2}')" "$copy" \
  "$(echo "$seconds $copy" | awk '{print $1 / $2}')"
printf 'processor time: user %s s, system %s s\n' "$user" "$system"
printf 'peak resident memory %d kB\n' "$rss"
fingerprint "catalogue i 72" . ephmall.out
rm -f ephmall.out

if [ "$all" = 1 ]; then
  mkdir "$work/afspc" && cd "$work/afspc"
  printf 'a\nc\n84\n%s\n' "$catalogue" | "$program" > console.txt
  fingerprint "catalogue a 84" . ephmall.out
  rm -f ephmall.out

  # Verification run: each sample set with a window after column 70.
  mkdir "$work/verify" && cd "$work/verify"
  awk 'NR % 2 == 1 { print; next } { printf "%s %s\n", $0, (NR % 4 == 0 ? "-1440 1440 7.5" : "0 4320 20") }' \
    "$root/samples/sample.tle" > sets.tle
  printf 'i\nv\n721\nsets.tle\n' | "$program" > console.txt
  fingerprint "verification i 721" . ephmver.out

  # Manual run: minutes, calendar dates and days of the year.
  mkdir "$work/manual" && cd "$work/manual"
  { printf 'a\nm\nm\n72\n%s\n' "$root/samples/sample.tle"
    for _ in 1 2 3 4 5 6 7; do printf -- '-720 2880 3.3\n'; done; } | "$program" > console.txt
  fingerprint "manual minutes a 72" . ephm.out
  { printf 'i\nm\nd\n84\n%s\n' "$root/samples/sample.tle"
    for _ in 1 2 3 4 5 6 7; do printf '2026 70.5\n2026 85.25\n13\n'; done; } | "$program" > console.txt
  fingerprint "manual day of year i 84" . ephm.out
fi
