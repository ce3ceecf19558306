#!/usr/bin/env bash
# Whole-program speed and output fingerprint.
#
# Runs a catalogue run (improved mode, WGS-72) over an element-set file,
# three times with the default number of threads (every processor the
# process may use) and three times with one thread pinned to one processor,
# and reports for each the best wall time, the processor time (user and
# system) per ephemeris line, and the peak resident memory; then the scaling
# (pinned one-thread wall over default wall), the ratio of the default run
# to copying the produced ephemeris (best of three each: the I/O floor on
# the same machine), and SHA-256 checksums of the ephemeris and the console
# output. With --all it also fingerprints an afspc/WGS-84 catalogue run and
# the verification and manual runs over the bundled samples, so that an
# optimisation can be shown not to change a single output byte; with
# --threads it fingerprints those runs again with each number of threads
# listed, which must give the same checksums.
#
#   bench/catalogue.sh [--all] [--threads "1 2 3 8 16"] [element-set file]
#                                    (default file: ../shared/data/active.tle)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

all=0
thread_counts=""
while [ $# -gt 0 ]; do
  case "$1" in
    --all) all=1; shift ;;
    --threads) thread_counts="$2"; shift 2 ;;
    *) break ;;
  esac
done
catalogue=$(realpath "${1:-$root/../shared/data/active.tle}")

if [ ! -x build/sgp4ephem ]; then cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null; fi
cmake --build build --target sgp4ephem -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
program="$root/build/sgp4ephem"
# The program with a thread count.
threaded=("$program" --threads)
first_cpu=$(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fingerprint() {  # name dir ephemeris-file
  printf '%-28s ephemeris %s  console %s\n' "$1" \
    "$(sha256sum < "$2/$3" | cut -c1-16)" "$(sha256sum < "$2/console.txt" | cut -c1-16)"
}

# timed_runs LABEL RUNS COMMAND...: the catalogue run, RUNS times; prints the
# best wall time, the least processor time and the largest peak memory, and
# leaves the last run's ephemeris and console in the current directory.
best_wall=0
timed_runs() {
  local label=$1 runs=$2
  shift 2
  local walls=() cpus=() rss=0
  for ((run = 0; run < runs; run++)); do
    /usr/bin/time -f '%e %U %S %M' -o time.txt "$@" < answers.txt > console.txt
    read -r wall user system kb < time.txt
    walls+=("$wall")
    cpus+=("$(echo "$user $system" | awk '{printf "%.2f", $1 + $2}')")
    [ "$kb" -gt "$rss" ] && rss=$kb
  done
  best_wall=$(printf '%s\n' "${walls[@]}" | sort -n | head -1)
  local cpu
  cpu=$(printf '%s\n' "${cpus[@]}" | sort -n | head -1)
  printf '%-34s wall best %6.2f s (of %s), processor time least %6.2f s, %.3f us/line, peak %d kB\n' \
    "$label" "$best_wall" "$(IFS=' '; echo "${walls[*]}")" "$cpu" \
    "$(echo "$cpu $lines" | awk '{print $1 / $2 * 1e6}')" "$rss"
}

mkdir "$work/run"
cd "$work/run"
printf 'i\nc\n72\n%s\n' "$catalogue" > answers.txt
"$program" < answers.txt > console.txt
lines=$(wc -l < ephmall.out)
bytes=$(stat -c %s ephmall.out)
echo "catalogue: $catalogue"
printf 'lines %d, bytes %d, processors %s\n' "$lines" "$bytes" "$(nproc)"

timed_runs "one thread, pinned to processor $first_cpu" 3 taskset -c "$first_cpu" "${threaded[@]}" 1
one_thread=$best_wall
timed_runs "default ($(nproc) processors)" 3 "$program"
default=$best_wall

# The copy's time varies with the page cache and write-back: best of three.
copies=()
for _ in 1 2 3; do
  copy_start=$(date +%s.%N)
  cp ephmall.out copy.out
  copy_end=$(date +%s.%N)
  copies+=("$(echo "$copy_start $copy_end" | awk '{printf "%.3f", $2 - $1}')")
  rm -f copy.out
done
copy=$(printf '%s\n' "${copies[@]}" | sort -n | head -1)
printf 'copy of the output %.3f s; default run / copy %.1f; one thread pinned / default %.2f\n' \
  "$copy" "$(echo "$default $copy" | awk '{print $1 / $2}')" \
  "$(echo "$one_thread $default" | awk '{print $1 / $2}')"
fingerprint "catalogue i 72" . ephmall.out
rm -f ephmall.out

# fingerprint_all LABEL COMMAND...: the other runs of --all.
fingerprint_all() {
  local label=$1
  shift
  mkdir -p "$work/afspc" && cd "$work/afspc"
  printf 'a\nc\n84\n%s\n' "$catalogue" | "$@" > console.txt
  fingerprint "catalogue a 84$label" . ephmall.out
  rm -f ephmall.out

  # Verification run: each sample set with a window after column 70.
  mkdir -p "$work/verify" && cd "$work/verify"
  awk 'NR % 2 == 1 { print; next } { printf "%s %s\n", $0, (NR % 4 == 0 ? "-1440 1440 7.5" : "0 4320 20") }' \
    "$root/samples/sample.tle" > sets.tle
  printf 'i\nv\n721\nsets.tle\n' | "$@" > console.txt
  fingerprint "verification i 721$label" . ephmver.out

  # Manual run: minutes, calendar dates and days of the year.
  mkdir -p "$work/manual" && cd "$work/manual"
  { printf 'a\nm\nm\n72\n%s\n' "$root/samples/sample.tle"
    for _ in 1 2 3 4 5 6 7; do printf -- '-720 2880 3.3\n'; done; } | "$@" > console.txt
  fingerprint "manual minutes a 72$label" . ephm.out
  { printf 'i\nm\nd\n84\n%s\n' "$root/samples/sample.tle"
    for _ in 1 2 3 4 5 6 7; do printf '2026 70.5\n2026 85.25\n13\n'; done; } | "$@" > console.txt
  fingerprint "manual day of year i 84$label" . ephm.out
}

if [ "$all" = 1 ]; then fingerprint_all "" "$program"; fi

for threads in $thread_counts; do
  cd "$work/run"
  "${threaded[@]}" "$threads" < answers.txt > console.txt
  fingerprint "catalogue i 72, $threads threads" . ephmall.out
  rm -f ephmall.out
  if [ "$all" = 1 ]; then fingerprint_all ", $threads threads" "${threaded[@]}" "$threads"; fi
done
