#!/usr/bin/env bash
# Runs every piped example of README.md (`printf '…' | ./run.sh`) against the program and the
# stand-in of a build folder, as run.sh starts them, each in a configuration folder of its own.
# Paths into build/release are taken into the given build and /tmp into a folder of the run; the
# clock is the one the settings give (TRACKER_SHELL_CLOCK=manual to run them without waiting).
# Fails, showing the transcript, when an example does not exit 0 or one of its commands is refused
# or changes nothing.
#   usage: tests/shell/readme-examples.sh BUILD_FOLDER
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?usage: readme-examples.sh BUILD_FOLDER}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# What the shell says when it cannot do a command, and what a command that did nothing reads.
refusals='^(no (view named|row|button|alert is shown|picker shown|back button|table|photo picker|camera is open|window)|no "|unknown)|cannot (be (tapped|pressed|moved|reached|looked at)|type into|write)|takes a |is no slider|goes from |^"[^"]*": (no such file|not a regular file|too large|no PNG|name too long)|is no day of the calendar|not found'
dead_commands() {
    awk '/^> / { command = substr($0, 3); next }
         $0 == "(nothing changed)" && command !~ /^wait / { print "changed nothing: " command }' "$1"
}

mapfile -t examples < <(grep -E "^[[:space:]]+printf '.*' \| ([A-Z_]+=[^ ]+ )*\./run\.sh$" "$root/README.md" |
    sed -E 's/^[[:space:]]+//')
if [ "${#examples[@]}" -eq 0 ]; then
    echo "readme-examples: no piped example found in README.md" >&2
    exit 1
fi
failed=0
for i in "${!examples[@]}"; do
    example="${examples[$i]}"
    # /tmp first: the build folder may itself lie under /tmp. The folders are quoted, so that an
    # '&' in them stays itself rather than standing for the text replaced.
    command="${example//\/tmp\//"$work"/}"
    command="${command//build\/release\//"$build"/}"
    command="${command%./run.sh}\"$root/scripts/start-program.sh\" \"$build\""
    mkdir "$work/config-$i"
    status=0
    (cd "$root" && export TRACKER_CONFIG_DIR="$work/config-$i" && eval "$command") >"$work/out-$i" 2>"$work/err-$i" || status=$?
    problems="$( { grep -E "$refusals" "$work/out-$i" || true; dead_commands "$work/out-$i"; } )"
    if [ "$status" -ne 0 ] || [ -n "$problems" ]; then
        failed=1
        echo "FAILED (exit status $status): $example"
        printf '%s\n' "$problems"
        echo "--- transcript"
        cat "$work/out-$i"
        echo "--- standard error"
        tail -n 20 "$work/err-$i"
    else
        echo "ok: $example"
    fi
done
exit "$failed"
