#!/usr/bin/env bash
# Installs everything, builds the standalone program and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARNWICK_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --target Tarnwick_Standalone
exec "$build/Tarnwick_artefacts/RelWithDebInfo/Standalone/Tarnwick" "$@"
