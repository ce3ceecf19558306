#!/usr/bin/env bash
# Installs what the build needs when it is missing, builds the project and
# runs every test twice: once in the release build, once built with
# AddressSanitizer and UndefinedBehaviorSanitizer; then the tests of runs
# and of the library's batch calls spread over several threads built with
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSGP4_SANITIZE=ON -DSGP4_BENCHMARKS=OFF
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSGP4_TSAN=ON -DSGP4_BENCHMARKS=OFF
cmake --build build-tsan -j "$jobs" --target unit_tests library_api_tests
TSAN_OPTIONS="halt_on_error=1 suppressions=$(pwd)/tests/tsan.supp" ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R '^(ParallelRun|Batch|Satellite|Console)\.'
