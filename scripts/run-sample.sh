#!/usr/bin/env bash
# Builds the program if needed and runs a catalogue run (improved mode,
# WGS-72) over the bundled sample element sets. The ephemeris goes to
# out/ephmall.out.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -x build/sgp4ephem ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build --target sgp4ephem -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
mkdir -p out
cd out
printf 'i\nc\n72\n../samples/sample.tle\n' | ../build/sgp4ephem
echo
echo "ephemeris: out/ephmall.out ($(wc -l < ephmall.out) lines)"
