#!/usr/bin/env bash
# Installs everything, builds every deliverable and test, and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARNWICK_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure --parallel "${TARNWICK_JOBS:-$(nproc)}" --timeout 600
