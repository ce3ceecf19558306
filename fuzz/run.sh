#!/usr/bin/env bash
# Builds a libFuzzer target with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and fuzzes it for a number of seconds.
#
#   fuzz/run.sh element_set_fuzz 600
#   fuzz/run.sh program_fuzz 600
#   fuzz/run.sh omm_fuzz 600
#   fuzz/run.sh command_line_fuzz 600
#   fuzz/run.sh library_fuzz 600
#   fuzz/run.sh program_fuzz 0 path/to/crash-file   # run one input again
#   fuzz/run.sh program_fuzz merge   # minimise the seeds with what was found
#
# New inputs go to build-fuzz/corpus/<target> (the seeds in
# fuzz/corpus/<target> are only read); a failing input is written to
# build-fuzz/findings/<target>/. Installs clang with apt-get when it is
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

target=${1:?usage: fuzz/run.sh element_set_fuzz|program_fuzz|omm_fuzz|command_line_fuzz|library_fuzz SECONDS [INPUT...]}
seconds=${2:-600}
shift $(( $# < 2 ? $# : 2 ))

case "$target" in
  element_set_fuzz|program_fuzz|omm_fuzz|command_line_fuzz|library_fuzz) ;;
  *) echo "unknown target: $target" >&2; exit 2 ;;
esac

# libFuzzer ships with clang's runtime libraries; try a one-line program.
fuzzer_links() {
  command -v clang++ >/dev/null 2>&1 || return 1
  local probe
  probe=$(mktemp -d)
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    > "$probe/probe.cpp"
  clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1
  local ok=$?
  rm -rf "$probe"
  return $ok
}
if ! fuzzer_links; then
  echo "installing clang"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq </dev/null
  apt-get install -y -qq clang </dev/null
  # Newer Debian releases keep the runtime libraries in a package of their own.
  fuzzer_links || apt-get install -y -qq libclang-rt-dev </dev/null
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DSGP4_FUZZ=ON -DBUILD_TESTING=OFF -DSGP4_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target "$target" -j "$jobs"

binary="$root/build-fuzz/fuzz/$target"
if [ $# -gt 0 ]; then
  exec "$binary" "$@"
fi

corpus="$root/build-fuzz/corpus/$target"
findings="$root/build-fuzz/findings/$target"
mkdir -p "$corpus" "$findings"

# "merge": the seeds in fuzz/corpus/<target> become the smallest set of the
# seeds and the inputs found that reaches every branch they reach together
# (how often a branch is taken is not counted, so that the set stays small),
# with the named seeds kept.
if [ "$seconds" = merge ]; then
  merged=$(mktemp -d)
  "$binary" -merge=1 -use_counters=0 "$merged" "$root/fuzz/corpus/$target" "$corpus"
  # The seeds written by hand (named for what they hold) stay; the rest, named
  # by their hash, are replaced by the merge's.
  seeds="$root/fuzz/corpus/$target"
  find "$seeds" -type f -regextype posix-extended -regex '.*/[0-9a-f]{40}' -delete
  for input in "$merged"/*; do
    known=0
    for seed in "$seeds"/*; do
      if cmp -s "$input" "$seed"; then known=1; break; fi
    done
    [ "$known" = 1 ] || cp "$input" "$seeds"/
  done
  rm -rf "$merged"
  exit 0
fi

# A whole-program input holds many element sets: let it reach -max_len at
# once rather than grow towards it slowly.
length_control=()
[ "$target" = program_fuzz ] && length_control=(-len_control=0)
# An OMM file of a few sets, with its keywords as the dictionary.
dictionary="$root/fuzz/tle.dict"
max_len=4096
case "$target" in
  omm_fuzz) dictionary="$root/fuzz/omm.dict"; max_len=16384 ;;
  command_line_fuzz) dictionary="$root/fuzz/command_line.dict"; max_len=1024 ;;
  library_fuzz) dictionary="$root/fuzz/library.dict" ;;
esac

# -max_len: far beyond a set of element sets with title lines; -timeout
# (seconds) turns a hang into a finding. A single process (no -jobs):
# the machine has two cores and other work to do.
exec "$binary" "$corpus" "$root/fuzz/corpus/$target" -dict="$dictionary" \
  -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
  "${length_control[@]}" -print_final_stats=1 -artifact_prefix="$findings/"
