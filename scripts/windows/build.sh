#!/usr/bin/env bash
# Builds the Windows x64 deliverables (and the Windows test programs) on Debian with MinGW-w64:
#   build-windows/Tarnwick_artefacts/Release/Standalone/Tarnwick.exe
#   build-windows/Tarnwick_artefacts/Release/VST3/Tarnwick.vst3/Contents/x86_64-win/Tarnwick.vst3
#   build-windows/Tarnwick_artefacts/Release/CLAP/Tarnwick.clap   (where the CLAP client is built)
# The build goes to build-windows/ (or $TARNWICK_WINDOWS_BUILD_DIR). Extra arguments go to the build step.
# Needs scripts/windows/install-deps.sh to have run once (as root); prepares the MinGW libraries itself.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${TARNWICK_WINDOWS_BUILD_DIR:-$root/build-windows}"

"$root/scripts/windows/prepare-mingw-deps.sh" "$build/mingw-deps"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows/mingw-w64-x86_64.cmake" \
      -DTARNWICK_MINGW_DEPS_DIR="$build/mingw-deps/prefix"
cmake --build "$build" --parallel "${TARNWICK_JOBS:-$(nproc)}" "$@"
