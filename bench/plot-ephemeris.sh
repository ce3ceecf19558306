#!/usr/bin/env bash
# Time and peak memory of scripts/plot-ephemeris on a catalogue run: three
# satellites (the first, middle and last of the file) picked from the whole
# catalogue's ephemeris, against the same three read from a file that holds
# only them. Peaks that are alike show that the memory follows the chosen
# satellites, not the size of the file.
#
#   bench/plot-ephemeris.sh [ELEMENT-SET FILE]   # default ../shared/data/active.tle
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
sets=$(realpath "${1:-../shared/data/active.tle}")

if [ ! -x build/sgp4ephem ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j 2 --target sgp4ephem >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The program takes file names of at most 66 characters: a short link.
ln -s "$sets" sets.tle
printf 'i\nc\n72\nsets.tle\n' | "$root/build/sgp4ephem" >/dev/null

mapfile -t numbers < <(awk '/ xx\r?$/ {print $1}' ephmall.out)
count=${#numbers[@]}
picked=("${numbers[0]}" "${numbers[count / 2]}" "${numbers[count - 1]}")
awk -v a="${picked[0]}" -v b="${picked[1]}" -v c="${picked[2]}" \
  '/ xx\r?$/ {keep = ($1 == a || $1 == b || $1 == c)} keep' ephmall.out > picked.out

measure() {  # file, label: wall time and peak resident memory of one drawing
  /usr/bin/python3 - "$root/scripts/plot-ephemeris" "$1" "$2" "${picked[@]}" <<'EOF'
import os, resource, subprocess, sys, time
script, path, label, *numbers = sys.argv[1:]
args = [script, path, "-o", "bench.png"]
for n in numbers:
    args += ["-s", n]
start = time.monotonic()
subprocess.run(args, check=True)
seconds = time.monotonic() - start
peak_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024.0
size_mb = os.path.getsize(path) / 1e6
print("%-34s %9.1f MB file  %6.1f s  peak %6.1f MB" % (label, size_mb, seconds, peak_mb))
EOF
}

echo "satellites ${picked[*]} of $count"
measure ephmall.out "from the whole catalogue run:"
measure picked.out "from a file of only them:"
