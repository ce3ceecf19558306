#!/usr/bin/env bash
# Installs what the build needs when it is missing, builds the program if
# needed and runs a catalogue run (improved mode, WGS-72) over the bundled
# sample element sets. The ephemeris goes to out/ephmall.out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if [ ! -x build/sgp4ephem ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build --target sgp4ephem -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
build/sgp4ephem --mode i --run c --constants 72 --output-dir out samples/sample.tle
echo "ephemeris: out/ephmall.out ($(wc -l < out/ephmall.out) lines)"
