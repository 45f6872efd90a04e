#!/usr/bin/env bash
# Builds the optimised configuration with the tests, warnings as errors: the optimiser warns of
# things a debug build never sees, and a user's `cmake -DCMAKE_BUILD_TYPE=Release` must compile.
# CMAKE_BUILD_PARALLEL_LEVEL caps the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(scripts/build-jobs.sh)"
cmake -S . -B build/release-tests -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRACKER_TESTS=ON -DTRACKER_WERROR=ON >/dev/null
cmake --build build/release-tests -j "$jobs"
