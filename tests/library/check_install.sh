#!/usr/bin/env bash
# The library as installed: into a scratch prefix, then found by CMake and
# by pkg-config alone; and built alone from the sources, with none of the
# program's own dependencies (the library's are the OMM parsers simdjson and
# pugixml).
#   check_install.sh install BUILD-DIR WORK
#   check_install.sh cmake EXAMPLES-DIR WORK CXX FLAGS CATALOGUE
#   check_install.sh pkg-config SOURCE WORK CXX FLAGS
#   check_install.sh own-names SOURCE WORK CXX FLAGS
#   check_install.sh alone SOURCE-DIR WORK CXX ONE-FILE
# WORK/prefix is the installation; each check builds in its own directory.
set -euo pipefail
mode=$1
prefix=$3/prefix

# pkg_config_build NAME SOURCE CXX FLAGS PREFIX: SOURCE compiled with the
# flags pkg-config gives for the installation in PREFIX, at the C++
# standard it names, and run.
pkg_config_build() {
  local build=$3/$1-build
  rm -rf "$build"
  mkdir -p "$build"
  local pcdir
  pcdir=$(dirname "$(find "$6" -name sgp4ephem.pc | head -n 1)")
  local flags standard
  flags=$(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs sgp4ephem)
  standard=$(PKG_CONFIG_PATH="$pcdir" pkg-config --variable=cxx_standard sgp4ephem)
  # shellcheck disable=SC2086
  "$4" -std=c++"$standard" $5 -o "$build/$1" "$2" $flags
  # A shared library is found where pkg-config says it is.
  LD_LIBRARY_PATH="$(PKG_CONFIG_PATH="$pcdir" pkg-config --variable=libdir sgp4ephem)" \
    "$build/$1"
}

case "$mode" in
  install)
    rm -rf "$prefix"
    cmake --install "$2" --prefix "$prefix"
    for f in bin/sgp4ephem bin/sgp4passes share/man/man1/sgp4ephem.1 share/man/man1/sgp4passes.1 \
        include/sgp4ephem/sgp4ephem.hpp include/sgp4ephem/observer.hpp \
        include/sgp4ephem/batch.hpp; do
      [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
    done
    ;;
  cmake)
    build=$3/examples-build
    rm -rf "$build"
    # C++14 asked for: the package's interface raises it to the C++17 its
    # headers need.
    cmake -S "$2" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_CXX_COMPILER="$4" -DCMAKE_CXX_FLAGS="$5" -DCMAKE_EXE_LINKER_FLAGS="$5" \
      -DCMAKE_CXX_STANDARD=14
    cmake --build "$build"
    out=$("$build/propagate")
    echo "$out"
    # The built-in set's position at the epoch, and a line per step.
    grep -q '^ *0\.0* ' <<<"$out"
    [ "$(wc -l <<<"$out")" -ge 10 ]
    out=$("$build/catalogue_batch" "$6" 2)
    echo "$out"
    grep -q '^231 satellites (0 sets skipped) x 25 instants: 5775 states, 0 failed steps$' \
      <<<"$out"
    # An OMM file and a three-line file, with the sets' names.
    data=$(dirname "$6")
    out=$("$build/read_files" "$data/omm/sets.kvn" "$data/sample-3le.txt")
    echo "$out"
    grep -q '^ *AJISAI (EGS) *16908 ' <<<"$out"
    grep -q '^ *CALSPHERE 1 *900 ' <<<"$out"
    grep -q 'sample-3le.txt: two-line sets, ' <<<"$out"
    ;;
  pkg-config)
    pkg_config_build one_file "$2" "$3" "$4" "$5" "$prefix"
    ;;
  own-names)
    pkg_config_build own_names "$2" "$3" "$4" "$5" "$prefix"
    ;;
  alone)
    # The library alone, none of the program's own dependencies to be found
    # (simdjson and pugixml are the library's too: its OMM readers).
    build=$3/alone-build
    alone_prefix=$3/alone-prefix
    rm -rf "$build" "$alone_prefix"
    cmake -S "$2" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$4" \
      -DSGP4EPHEM_LIBRARY_ONLY=ON \
      -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_CLI11=ON \
      -DCMAKE_DISABLE_FIND_PACKAGE_TBB=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    cmake --build "$build" -j 2
    cmake --install "$build" --prefix "$alone_prefix"
    [ ! -e "$alone_prefix/bin/sgp4ephem" ] || { echo "the program was installed"; exit 1; }
    [ -f "$alone_prefix/include/sgp4ephem/sgp4ephem.hpp" ] || { echo "no headers"; exit 1; }
    pkg_config_build alone_one_file "$5" "$3" "$4" "" "$alone_prefix"
    ;;
  *)
    echo "unknown check: $mode" >&2
    exit 2
    ;;
esac
