#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test through ctest.
# CMAKE_BUILD_PARALLEL_LEVEL caps the jobs of the build and of ctest (CTEST_PARALLEL_LEVEL those
# of ctest alone).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh packages.txt packages-test.txt
jobs="$(scripts/build-jobs.sh)"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRACKER_SANITIZE=ON -DTRACKER_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$jobs}" --timeout 300
