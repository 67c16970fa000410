#!/usr/bin/env bash
# Runs one Windows program under Wine: wine-run.sh [--prefix DIR] PROGRAM.exe [ARGS...]
# CTest calls this for every test of a Windows build (CMAKE_CROSSCOMPILING_EMULATOR).
#
# - The Wine prefix lives in the build tree (--prefix, or $WINEPREFIX), never in $HOME. The first call creates
#   it under a lock, so tests started in parallel do not each try to set it up.
# - Wine's Mono and Gecko installers are switched off: nothing here needs .NET or an HTML engine, and they
#   would try to download.
# - Windows programs that open windows need an X display. With none set, the program gets a virtual one.
# - The program's output is passed on once it has ended, and so is its exit code. Wine's own background
#   processes (services.exe, explorer.exe, ...) inherit the output files of the program that started them and
#   outlive it; given the caller's pipes they would hold them open and CTest would wait for them.
# - Stopping this script (CTest's timeout, or a test closing a program) stops the program.
# - A program that Wine failed to start at all (a failure with no output whatever) is started once more.
set -euo pipefail

prefix="${WINEPREFIX:-}"
if [ "${1:-}" = "--prefix" ]; then
    prefix="$2"
    shift 2
fi
if [ $# -lt 1 ] || [ -z "$prefix" ]; then
    echo "usage: $0 [--prefix DIR] PROGRAM.exe [ARGS...]" >&2
    exit 2
fi

wine="${TARNWICK_WINE:-/usr/lib/wine/wine64}"
if [ ! -x "$wine" ]; then
    wine="$(command -v wine64 || command -v wine || true)"
fi
if [ -z "$wine" ]; then
    echo "wine-run.sh: no wine64 found (run scripts/windows/install-deps.sh)" >&2
    exit 2
fi

export WINEPREFIX="$prefix"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# wineboot --init returns once the prefix is set up; the marker says so (the registry files themselves are
# written later by the server, which may be kept running for a whole test run).
mkdir -p "$(dirname "$prefix")"
ready="$prefix/.tarnwick-prefix-ready"
if [ ! -f "$ready" ]; then
    (
        flock 9
        if [ ! -f "$ready" ]; then
            "$wine" wineboot --init </dev/null >/dev/null 2>&1
            touch "$ready"
        fi
    ) 9>"$prefix.lock"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${TARNWICK_WINE_NESTED:-}" ]; then
    export TARNWICK_WINE_NESTED=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --prefix "$prefix" "$@"
fi

output="$(mktemp)"
errors="$(mktemp)"
child=""
trap '[ -z "$child" ] || kill -TERM "$child" 2>/dev/null || true; stopped=1' TERM INT HUP
stopped=0

run_once() {
    "$wine" "$@" </dev/null >"$output" 2>"$errors" &
    child=$!
    status=0
    wait "$child" || status=$?
    if kill -0 "$child" 2>/dev/null; then
        # A trapped signal ended the first wait; wait for the program itself.
        status=0
        wait "$child" || status=$?
    fi
}

run_once "$@"
# Now and then (about once in a few hundred starts, with many starting at once) Wine fails to start a program
# at all: it exits at once with a failure and has printed nothing, not even the test runner's first line. Such a
# start is tried once more, and said so; a program that ran and failed is never run again.
if [ "$status" != 0 ] && [ "$stopped" = 0 ] && [ ! -s "$output" ] && [ ! -s "$errors" ]; then
    echo "wine-run.sh: $1 ended with status $status before printing anything; starting it once more" >&2
    run_once "$@"
fi
cat "$output"
cat "$errors" >&2
rm -f "$output" "$errors"
exit "$status"
