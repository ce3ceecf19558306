#!/usr/bin/env bash
# Mutation check: do the tests notice a one-line fault?
#
# Copies the tree (the files git knows, committed or not) to a work
# directory, builds it once, and then for each fault of the list applies it
# to the copy, rebuilds, runs the tests and puts the file back. A fault that
# no test notices is reported as surviving. Takes minutes (a rebuild and a
# test run per fault); not part of CI.
#
#   scripts/mutation-check.sh [fault list] [work directory]
#
# Defaults: scripts/mutation-faults.txt and a fresh temporary directory.
# Each fault is a line of four tab-separated fields: file, text to replace
# (it must occur exactly once in the file), replacement, description; \n in
# the texts stands for a line end. The copy is built without link-time
# optimisation (each rebuild then recompiles one file and links) with the
# release compiler flags otherwise, two jobs at a time.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
faults=$(realpath "${1:-scripts/mutation-faults.txt}")
work=${2:-$(mktemp -d -t sgp4ephem-mutation-XXXXXX)}
mkdir -p "$work"
work=$(realpath "$work")
jobs=2
# A test that runs on (a fault can make a loop endless) fails after this.
test_timeout=120
# Tests run first for each fault, as they catch most faults in seconds; the
# whole suite runs only when these pass.
quick_tests='Reference|Report|EphemerisProperties'

echo "work directory: $work"
# A work directory used before keeps its build: only files that differ are
# copied again, so that the unchanged ones are not rebuilt.
mkdir -p "$work/src"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
  cmp -s "$file" "$work/src/$file" || cp --parents "$file" "$work/src/"
done

configure_and_build() {
  cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DSGP4_BENCHMARKS=OFF >"$work/configure.log" 2>&1
  cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1
}

run_tests() {  # [ctest options]: prints the failing tests, returns non-zero if any
  if ctest --test-dir "$work/build" -j "$jobs" --timeout "$test_timeout" --stop-on-failure "$@" \
       >"$work/test.log" 2>&1; then
    return 0
  fi
  grep -E '^\s+[0-9]+ - ' "$work/test.log" | sed -e 's/^ *[0-9]* - //' -e 's/ *# GetParam.*(/ (/' | head -3 | tr '\n' ';'
  return 1
}

# apply_fault file from to: replaces the one occurrence, fails if there is not exactly one.
apply_fault() {
  FROM="$2" TO="$3" perl -0777 -i -pe '
    BEGIN { ($from, $to) = ($ENV{FROM}, $ENV{TO}); s/\\n/\n/g for $from, $to; }
    $count = () = /\Q$from\E/g;
    die "found $count times\n" unless $count == 1;
    s/\Q$from\E/$to/;' "$1"
}

echo "building the unchanged copy"
configure_and_build || { echo "the unchanged copy does not build: see $work/build.log"; exit 1; }
if failing=$(run_tests); then :; else
  echo "the tests fail on the unchanged copy: $failing (see $work/test.log)"
  exit 1
fi

total=0; caught=0; survived=(); unusable=()
while IFS=$'\t' read -r file from to what; do
  case "$file" in ''|'#'*) continue ;; esac
  total=$((total + 1))
  cp "$work/src/$file" "$work/original"
  if ! apply_fault "$work/src/$file" "$from" "$to" 2>"$work/apply.log"; then
    unusable+=("$what ($file: $(cat "$work/apply.log"))")
    printf '%3d  not applied  %s\n' "$total" "$what"
    continue
  fi
  if ! cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1; then
    caught=$((caught + 1))
    printf '%3d  caught       %s  (does not build)\n' "$total" "$what"
  elif failing=$(run_tests -R "$quick_tests") && failing=$(run_tests); then
    survived+=("$what ($file)")
    printf '%3d  SURVIVED     %s\n' "$total" "$what"
  else
    caught=$((caught + 1))
    printf '%3d  caught       %s  (%s)\n' "$total" "$what" "$failing"
  fi
  cp "$work/original" "$work/src/$file"
done < "$faults"

echo
echo "faults: $total, caught: $caught, survived: ${#survived[@]}, not applied: ${#unusable[@]}"
for s in "${survived[@]}"; do echo "  survived: $s"; done
for u in "${unusable[@]}"; do echo "  not applied: $u"; done
