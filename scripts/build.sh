#!/usr/bin/env bash
# Configures and builds Tarnwick into build/ (or $TARNWICK_BUILD_DIR). Extra arguments go to the build step.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARNWICK_BUILD_DIR:-$root/build}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
cmake --build "$build" --parallel "${TARNWICK_JOBS:-$(nproc)}" "$@"
