#!/usr/bin/env bash
# Installs everything, builds every deliverable and test, runs the whole test suite and checks that every C++ file
# follows .clang-format (a file that drifts fails the run, after the tests have had their say). Prints how long the
# Linux and the Windows parts took.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARNWICK_BUILD_DIR:-$root/build}"

took() { echo "$(( $1 / 60 )) min $(( $1 % 60 )) s"; }

linux_start=$SECONDS
"$root/scripts/install-deps.sh"
format_status=0
"$root/scripts/check-format.sh" || format_status=$?
"$root/scripts/build.sh"
(cd "$build" && ctest --output-on-failure --parallel "${TARNWICK_JOBS:-$(nproc)}" --timeout 600)
echo "== Linux build and tests took $(took $((SECONDS - linux_start))) =="

# Windows x64 deliverables: cross-built with MinGW-w64 into build-windows/ and tested under Wine.
# TARNWICK_SKIP_WINDOWS=1 leaves this step out (it builds everything a second time).
status=0
if [ "${TARNWICK_SKIP_WINDOWS:-0}" != 1 ]; then
    echo "== Windows x64: MinGW-w64 build and tests under Wine (scripts/windows/test.sh) =="
    windows_start=$SECONDS
    "$root/scripts/windows/test.sh" || status=$?
    echo "== Windows x64 part (packages, build and tests under Wine) took $(took $((SECONDS - windows_start))) =="
fi

if [ "$format_status" != 0 ]; then
    echo "== Formatting: files differ from .clang-format (listed above; scripts/format.sh formats them) ==" >&2
    [ "$status" != 0 ] || status=$format_status
fi
exit "$status"
