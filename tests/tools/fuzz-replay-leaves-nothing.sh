#!/usr/bin/env bash
# Replays a fuzz target's seed corpus in a temporary folder of its own, and fails when the replay
# fails or leaves anything there.
#   usage: tests/tools/fuzz-replay-leaves-nothing.sh REPLAY_PROGRAM CORPUS_FOLDER
set -euo pipefail
temporary="$(mktemp -d)"
trap 'rm -rf "$temporary"' EXIT
TMPDIR="$temporary" "$@"
left="$(ls -A "$temporary")"
if [ -n "$left" ]; then
    echo "the replay left in the temporary folder: $left" >&2
    exit 1
fi
