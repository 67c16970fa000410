#!/usr/bin/env bash
# Installs everything, builds every deliverable and test, and runs the whole test suite. Prints how long the Linux
# and the Windows parts took.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARNWICK_BUILD_DIR:-$root/build}"

took() { echo "$(( $1 / 60 )) min $(( $1 % 60 )) s"; }

linux_start=$SECONDS
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
(cd "$build" && ctest --output-on-failure --parallel "${TARNWICK_JOBS:-$(nproc)}" --timeout 600)
echo "== Linux build and tests took $(took $((SECONDS - linux_start))) =="

# Windows x64 deliverables: cross-built with MinGW-w64 into build-windows/ and tested under Wine.
# TARNWICK_SKIP_WINDOWS=1 leaves this step out (it builds everything a second time).
if [ "${TARNWICK_SKIP_WINDOWS:-0}" != 1 ]; then
    echo "== Windows x64: MinGW-w64 build and tests under Wine (scripts/windows/test.sh) =="
    windows_start=$SECONDS
    status=0
    "$root/scripts/windows/test.sh" || status=$?
    echo "== Windows x64 part (packages, build and tests under Wine) took $(took $((SECONDS - windows_start))) =="
    exit "$status"
fi
