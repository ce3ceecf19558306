#!/usr/bin/env bash
# Installs what the build needs when it is missing, checks the format of the
# C++ files, builds the project and runs every test: in a release build with
# g++, in a release build with clang++ (whose compile commands clang-tidy then
# checks), and built with AddressSanitizer and UndefinedBehaviorSanitizer;
# then the tests of runs and of the library's batch calls spread over several
# threads built with ThreadSanitizer. Every build treats warnings as errors.
# The g++ and clang++ builds build the Python package too (SGP4_PYTHON) and
# run its tests (pytest), its installation by pip among them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

scripts/check-format.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSGP4_WERROR=ON -DSGP4_PYTHON=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# clang: its warnings, its code generation under the same tests (the
# reference runs included), and the compile commands for clang-tidy. The
# benchmarks are built by the g++ build above.
cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DSGP4_WERROR=ON -DSGP4_BENCHMARKS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DSGP4_PYTHON=ON
cmake --build build-clang -j "$jobs"
ctest --test-dir build-clang --output-on-failure -j "$jobs"
scripts/check-tidy.sh build-clang

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSGP4_SANITIZE=ON -DSGP4_BENCHMARKS=OFF \
  -DSGP4_WERROR=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSGP4_TSAN=ON -DSGP4_BENCHMARKS=OFF \
  -DSGP4_WERROR=ON
cmake --build build-tsan -j "$jobs" --target unit_tests library_api_tests
TSAN_OPTIONS="halt_on_error=1 suppressions=$(pwd)/tests/tsan.supp" ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R '^(ParallelRun|Batch|Satellite|Console)\.'
