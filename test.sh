#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh packages.txt packages-test.txt
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRACKER_SANITIZE=ON -DTRACKER_WERROR=ON >/dev/null
cmake --build build/test -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j "$(nproc)" --timeout 300
