#!/usr/bin/env bash
# Prints how many jobs a build may run at once: CMAKE_BUILD_PARALLEL_LEVEL when set (a cap on a
# shared machine), else one a core.
set -euo pipefail
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "CMAKE_BUILD_PARALLEL_LEVEL needs a number of jobs from 1 up, not \"$jobs\"" >&2
    exit 2
fi
echo "$jobs"
