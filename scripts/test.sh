#!/usr/bin/env bash
# Installs everything, builds every deliverable and test, runs the whole test suite, then the Linux tests again in
# the checks build (sanitizers and JUCE's debug checks, scripts/test-checks.sh), then the Windows build and its
# tests under Wine. A failing Linux test stops the run; the later parts still run when the checks fail. At the end
# the run fails if any C++ file does not follow .clang-format or any build log holds a warning. Prints how long
# each part took.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARNWICK_BUILD_DIR:-$root/build}"
checks_build="${TARNWICK_CHECKS_BUILD_DIR:-$root/build-checks}"
windows_build="${TARNWICK_WINDOWS_BUILD_DIR:-$root/build-windows}"

took() { echo "$(( $1 / 60 )) min $(( $1 % 60 )) s"; }

linux_start=$SECONDS
"$root/scripts/install-deps.sh"
format_status=0
"$root/scripts/check-format.sh" || format_status=$?
mkdir -p "$build"
"$root/scripts/build.sh" 2>&1 | tee "$build/build.log"
echo "== Linux build took $(took $((SECONDS - linux_start))) =="
tests_start=$SECONDS
(cd "$build" && ctest --output-on-failure --parallel "${TARNWICK_JOBS:-$(nproc)}" --timeout 600)
echo "== Linux tests took $(took $((SECONDS - tests_start))) =="
logs=("$build/build.log")

# The Linux tests again, with AddressSanitizer, UBSan and JUCE's assertions and leak detector.
# TARNWICK_SKIP_CHECKS=1 leaves this step out (it builds the tests a second time).
status=0
if [ "${TARNWICK_SKIP_CHECKS:-0}" != 1 ]; then
    echo "== Checks: sanitizers and JUCE's debug checks (scripts/test-checks.sh) =="
    checks_start=$SECONDS
    TARNWICK_CHECKS_BUILD_DIR="$checks_build" "$root/scripts/test-checks.sh" || status=$?
    echo "== Checks (build and tests) took $(took $((SECONDS - checks_start))) =="
    logs+=("$checks_build/build.log")
fi

# Windows x64 deliverables: cross-built with MinGW-w64 into build-windows/ and tested under Wine.
# TARNWICK_SKIP_WINDOWS=1 leaves this step out (it builds everything a second time).
if [ "${TARNWICK_SKIP_WINDOWS:-0}" != 1 ]; then
    echo "== Windows x64: MinGW-w64 build and tests under Wine (scripts/windows/test.sh) =="
    windows_start=$SECONDS
    windows_status=0
    TARNWICK_WINDOWS_BUILD_DIR="$windows_build" "$root/scripts/windows/test.sh" || windows_status=$?
    [ "$status" != 0 ] || status=$windows_status
    echo "== Windows x64 part (packages, build and tests under Wine) took $(took $((SECONDS - windows_start))) =="
    logs+=("$windows_build/build.log")
fi

if [ "$format_status" != 0 ]; then
    echo "== Formatting: files differ from .clang-format (listed above; scripts/format.sh formats them) ==" >&2
    [ "$status" != 0 ] || status=$format_status
fi
warnings_status=0
"$root/scripts/check-build-log.sh" "${logs[@]}" || warnings_status=$?
if [ "$warnings_status" != 0 ]; then
    echo "== Warnings: the build logs above hold warnings (our code builds warning-free) ==" >&2
    [ "$status" != 0 ] || status=$warnings_status
fi
echo "== The whole run took $(took "$SECONDS") =="
exit "$status"
