#!/usr/bin/env bash
# Installs what the Windows build needs, builds the Windows x64 deliverables and test programs
# (scripts/windows/build.sh) and runs the Windows tests under Wine: the unit tests, the checks of the
# deliverables' exports and imports, and the standalone program opening its window. Tests that cannot work
# under Wine are left out by cmake/windows/WineTests.cmake, each with its reason.
# The build goes to build-windows/ (or $TARNWICK_WINDOWS_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${TARNWICK_WINDOWS_BUILD_DIR:-$root/build-windows}"
jobs="${TARNWICK_JOBS:-$(nproc)}"

"$root/scripts/windows/install-deps.sh"
mkdir -p "$build"
TARNWICK_WINDOWS_BUILD_DIR="$build" "$root/scripts/windows/build.sh" 2>&1 | tee "$build/build.log"

# One virtual display and one Wine server for the whole run, with Wine's background processes started up
# front: each test program then starts in a second or two instead of setting up its own display, server and
# services. The server is ended by its prefix, so only this build's Wine processes go with it.
export TARNWICK_WINE_RUN="$root/scripts/windows/wine-run.sh"
export WINEPREFIX="$build/wine-prefix"
ctest_args=(--test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600)
wineserver=/usr/lib/wine/wineserver
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    wineserver="$1"
    shift
    mkdir -p "$WINEPREFIX"
    "$wineserver" --kill 2>/dev/null || true
    "$wineserver" --persistent </dev/null >/dev/null 2>&1
    "$TARNWICK_WINE_RUN" wineboot
    status=0
    ctest "$@" || status=$?
    "$wineserver" --kill || true
    exit $status
' bash "$wineserver" "${ctest_args[@]}"
