#!/usr/bin/env bash
# Starts the program of a build folder (its tools/tracker) in the console shell, the arguments
# after the folder handed to it. Unless a service address is configured (TRACKER_SERVICE_HOST or
# service_host in the settings file), it first starts the build's stand-in tracking service on
# 127.0.0.1 and points the program at it; the stand-in stops when the program ends, and the
# terminal's signals (Ctrl-C, a hang-up) and SIGTERM to this script go to the program alone.
# TRACKER_STANDIN_OPTIONS is handed to the stand-in.
set -euo pipefail
build="$(cd "$1" && pwd)"
shift
# These print and exit: no service is needed.
case "${1:-}" in
    --help | --version) exec "$build"/tools/tracker "$@" ;;
esac

config_dir="${TRACKER_CONFIG_DIR:-${XDG_CONFIG_HOME:-$HOME/.config}/tracker}"
settings_file="$config_dir/settings.conf"
configured() { [ -f "$settings_file" ] && grep -Eq "^[[:space:]]*$1[[:space:]]*=" "$settings_file"; }

if [ -z "${TRACKER_SERVICE_HOST:-}" ] && ! configured service_host; then
    random_key() { head -c 400 /dev/urandom | LC_ALL=C tr -dc 'A-Za-z0-9' | head -c "$1"; }
    if [ -z "${TRACKER_WEB_KEY:-}" ] && ! configured web_key; then
        # Program and stand-in sign with the same salt; a fresh one each run is as good as any.
        TRACKER_WEB_KEY="$(random_key 20)"
        export TRACKER_WEB_KEY
    fi
    if [ -z "${TRACKER_MAP_ACCESS_KEY:-}" ] && ! configured map_access_key; then
        # A demo key of the issued form, which the program's stand-in map kit accepts.
        TRACKER_MAP_ACCESS_KEY="$(random_key 24)"
        export TRACKER_MAP_ACCESS_KEY
    fi
    # TRACKER_STANDIN_OPTIONS: options of the stand-in, e.g. "--hold selCS=5000 --fail commYL=drop".
    # With them its notes of the calls they act on come on standard error.
    read -ra standin_options <<<"${TRACKER_STANDIN_OPTIONS:-}"
    for word in "${standin_options[@]}"; do
        # The stand-in prints its help (or why it refuses the options) and exits: no program runs.
        [ "$word" = --help ] && exec "$build"/tools/tracker-standin "${standin_options[@]}"
        if [ "$word" = --port-file ]; then
            echo "run.sh: TRACKER_STANDIN_OPTIONS may not hold --port-file: run.sh reads the stand-in's port from a file of its own" >&2
            exit 2
        fi
    done
    # Until the program takes them over, this script itself stops the stand-in and clears the work
    # folder when it ends, by a signal or not; set before either exists. A trapped signal is acted
    # on between commands, so the folder has its name once it is made, and the stand-in is $! until
    # it is named.
    work=""
    standin=""
    leave_nothing() {
        kill "${standin:-${!:-}}" 2>/dev/null || true
        [ -z "$work" ] || rm -rf "$work"
    }
    trap leave_nothing EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    work="$(mktemp -d)"
    if [ -z "${TRACKER_MERCHANT_PARTNER:-}" ] && ! configured merchant_partner; then
        # A throwaway merchant: an owner-only key pair for the run, the payment kit checking
        # orders with its public half, and demo values of the issued forms.
        (umask 077 && openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out "$work/merchant.pem" 2>/dev/null)
        openssl pkey -in "$work/merchant.pem" -pubout -out "$work/merchant-public.pem"
        export TRACKER_MERCHANT_PARTNER="2088000000000001"
        export TRACKER_MERCHANT_SELLER="demo-merchant@example.com"
        export TRACKER_MERCHANT_SHOW_URL="m.pay.example.com"
        export TRACKER_MERCHANT_PRIVATE_KEY_FILE="$work/merchant.pem"
        export TRACKER_PAYMENT_KIT_PUBLIC_KEY_FILE="$work/merchant-public.pem"
    fi
    # The stand-in runs in a session of its own, so that Ctrl-C and a hang-up reach the program
    # alone, which then waits for the answers of its changes. This script becomes the program, so
    # that SIGTERM reaches it too and its status is the run's. A keeper in a session of its own
    # stops the stand-in and clears the work folder once descriptor 4 closes: at the program's end
    # however it comes, or at this script's when the program does not start.
    if [ "${#standin_options[@]}" -eq 0 ]; then exec 3>"$work/standin.log"; else
        # Its notes go to the program (descriptor 5), which logs them as its own, above the line typed.
        mkfifo "$work/notes" && exec 5<>"$work/notes" 3>&5 && export TRACKER_STANDIN_NOTES_FD=5
    fi
    setsid "$build"/tools/tracker-standin --port-file "$work/port" "${standin_options[@]}" </dev/null 2>&3 3>&- &
    standin=$!
    exec 3>&- 4> >(exec setsid sh -c 'cat >/dev/null; kill "$1" 2>/dev/null; rm -rf "$2"' keeper "$standin" "$work" >/dev/null 2>&1)
    for _ in $(seq 100); do
        [ -s "$work/port" ] && break
        kill -0 "$standin" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$work/port" ]; then
        [ ! -f "$work/standin.log" ] || cat "$work/standin.log" >&2
        [ ! -p "$work/notes" ] || while IFS= read -r -t 0.1 -u 5 note; do echo "$note" >&2; done
        echo "run.sh: the stand-in tracking service did not start" >&2
        exit 1
    fi
    port="$(cat "$work/port")"
    export TRACKER_SERVICE_HOST="127.0.0.1:$port"
    export TRACKER_SOAP_URL="http://127.0.0.1:$port"
    export TRACKER_WEB_SERVICES_URL="http://127.0.0.1:$port/"
    export TRACKER_TIME_SERVER_URL="http://127.0.0.1:$port/"
fi
exec "$build"/tools/tracker "$@"
