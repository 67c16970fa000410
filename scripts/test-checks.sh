#!/usr/bin/env bash
# The checks run: builds the tests with AddressSanitizer, UndefinedBehaviorSanitizer and JUCE's debug checks
# (cmake/DebugChecks.cmake) into build-checks/ (or $TARNWICK_CHECKS_BUILD_DIR) and runs the Linux tests there. A
# sanitizer report, a JUCE assertion or an object that JUCE's leak detector finds at exit fails the test it came
# from. The benchmarks are not built, and the tests that only look at files (the layers' includes, the patched
# modules, the install) are left to the main build. The build's output is kept in build.log there.
# Needs scripts/install-deps.sh to have run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARNWICK_CHECKS_BUILD_DIR:-$root/build-checks}"
jobs="${TARNWICK_JOBS:-$(nproc)}"

mkdir -p "$build"
{
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_CHECKS=ON -DTARNWICK_BUILD_BENCH=OFF \
          -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
    cmake --build "$build" --parallel "$jobs"
} 2>&1 | tee "$build/build.log"

# Leaks too, the stack of an abort (a JUCE assertion), and a stack with every undefined-behaviour report.
export ASAN_OPTIONS="detect_leaks=1:handle_abort=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 600 -E '^(layers|patches|install)\.'
