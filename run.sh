#!/usr/bin/env bash
# Installs what is missing, builds the release program and starts it in the console shell, with
# the stand-in tracking service unless a service is configured (scripts/start-program.sh).
# CMAKE_BUILD_PARALLEL_LEVEL caps the build's jobs.
set -euo pipefail
# The file names the user types (snap, camera, photo) are taken from the folder run.sh is started
# in: the program runs there, and is given the project's files by their full names.
caller="$PWD"
cd "$(dirname "$0")"
project="$PWD"
scripts/install-packages.sh packages.txt
# The build's progress goes to standard error, line by line as ninja prints it, so that a piped
# run's output is the program's alone; when the program is up to date nothing is said.
jobs="$(scripts/build-jobs.sh)"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRACKER_TESTS=OFF >/dev/null
cmake --build build/release -j "$jobs" 2>&1 | {
    said=
    while IFS= read -r line || [ -n "$line" ]; do
        case "$line" in
            *"Re-checking globbed directories"* | "ninja: no work to do"*) continue ;;
        esac
        if [ -z "$said" ]; then
            echo "run.sh: building build/release (a first build takes some 23 minutes of processor time)"
            said=1
        fi
        printf '%s\n' "$line"
    done
} >&2

cd "$caller"
exec "$project"/scripts/start-program.sh "$project"/build/release "$@"
