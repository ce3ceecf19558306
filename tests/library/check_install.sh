#!/usr/bin/env bash
# The library as installed: into a scratch prefix, then found by CMake and
# by pkg-config alone.
#   check_install.sh install BUILD-DIR WORK
#   check_install.sh cmake EXAMPLES-DIR WORK CXX FLAGS
#   check_install.sh pkg-config SOURCE WORK CXX FLAGS
# WORK/prefix is the installation; each check builds in its own directory.
set -euo pipefail
mode=$1
prefix=$3/prefix

case "$mode" in
  install)
    rm -rf "$prefix"
    cmake --install "$2" --prefix "$prefix"
    for f in bin/sgp4ephem bin/sgp4passes share/man/man1/sgp4ephem.1 share/man/man1/sgp4passes.1 \
        include/sgp4ephem/sgp4ephem.hpp include/sgp4ephem/observer.hpp; do
      [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
    done
    ;;
  cmake)
    build=$3/examples-build
    rm -rf "$build"
    cmake -S "$2" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_CXX_COMPILER="$4" -DCMAKE_CXX_FLAGS="$5" -DCMAKE_EXE_LINKER_FLAGS="$5"
    cmake --build "$build"
    out=$("$build/propagate")
    echo "$out"
    # The built-in set's position at the epoch, and a line per step.
    grep -q '^ *0\.0* ' <<<"$out"
    [ "$(wc -l <<<"$out")" -ge 10 ]
    ;;
  pkg-config)
    build=$3/pkg-config-build
    rm -rf "$build"
    mkdir -p "$build"
    pcdir=$(dirname "$(find "$prefix" -name sgp4ephem.pc | head -n 1)")
    flags=$(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs sgp4ephem)
    # shellcheck disable=SC2086
    "$4" -std=c++17 $5 -o "$build/one_file" "$2" $flags
    # A shared library is found where pkg-config says it is.
    LD_LIBRARY_PATH="$(PKG_CONFIG_PATH="$pcdir" pkg-config --variable=libdir sgp4ephem)" \
      "$build/one_file"
    ;;
  *)
    echo "unknown check: $mode" >&2
    exit 2
    ;;
esac
