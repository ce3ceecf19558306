#!/usr/bin/env bash
# Runs clang-tidy with the tree's .clang-tidy over every source file of a
# build (its compile_commands.json) and fails on any finding.
#
#   scripts/check-tidy.sh [build directory]   (default: build-clang)
#
# The build must have been configured with CMAKE_EXPORT_COMPILE_COMMANDS=ON,
# best with clang++, whose flags clang-tidy understands (scripts/test.sh
# configures build-clang so). The project's headers are checked through the
# files that include them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-clang}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-tidy.sh: no $build/compile_commands.json; configure with" \
       "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON first" >&2
  exit 2
fi
jobs=$(nproc 2>/dev/null || echo 2)
# The headers of every directory that holds tracked headers, this tree's
# own and no other (without git, the list in .clang-tidy holds).
filter=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  root=$(pwd | sed 's/[].[*^$()+?{}|\\]/\\&/g')
  dirs=$(git ls-files -- '*.hpp' '*.h' | xargs -n1 dirname | sort -u | paste -sd'|')
  filter=(-header-filter="^$root/($dirs)/[^/]*\.(hpp|h)$")
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if run-clang-tidy -p "$build" -j "$jobs" -quiet "${filter[@]}" >"$log" 2>&1; then
  echo "tidy: no findings ($(clang-tidy --version | grep -o 'version [0-9.]*'))"
else
  # The findings, without the lines of the commands that were run.
  grep -v -e '^clang-tidy-[0-9]* ' -e '^clang-tidy ' -e 'warnings generated\.$' \
       -e '^Suppressed [0-9]* warnings' -e '^Use -header-filter' "$log" >&2 || true
  echo "tidy: findings above (checks in .clang-tidy)" >&2
  exit 1
fi
