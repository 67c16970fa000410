#!/usr/bin/env bash
# Installs what Tarnwick needs to build and test on Debian 12, as root, with no questions asked.
#   cmake g++ make pkg-config   the build
#   juce-modules-source         JUCE 7.0.5 with its CMake support (pulls in X11, ALSA, freetype, GTK -dev packages)
#   patch                       applies our patches to a copy of JUCE's modules at configure time (juce-patches/)
#   libgtest-dev libgmock-dev   unit tests
#   libbenchmark-dev            the speed benchmarks
#   xvfb xauth xdotool imagemagick   windows under a virtual display, found by title and photographed
#   clang-format                the test command checks that every C++ file follows .clang-format
#   python3                     a test checks the face description documents against the face generator's writer
set -euo pipefail

packages=(cmake g++ make pkg-config juce-modules-source patch libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth xdotool imagemagick clang-format python3)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
