#!/usr/bin/env bash
# Installs what the Windows x64 cross-build and its Wine-based tests need on Debian 12, as root, with no
# questions asked. The Linux packages come from scripts/install-deps.sh, which this runs first.
#   gcc/g++-mingw-w64-x86-64-posix   MinGW-w64 compilers with posix threads (std::thread, std::mutex)
#   binutils-mingw-w64-x86-64         the matching linker, windres and objdump (export/import checks)
#   libz-mingw-w64-dev                zlib for MinGW, straight from Debian
#   dpkg-dev                          dpkg-source, which `apt-get source` needs to unpack libpng and libjpeg
#   wine64                            runs the Windows tests; Debian puts its `wine64` in /usr/lib/wine
#   fonts-wine                        Wine's own fonts, so GDI text in the window is drawn, not blank
#   libx* below                       the X extensions Wine's display driver asks for (recommends, not pulled)
# It also adds a deb-src entry for the archive the machine already uses, so `apt-get source` works.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"

"$root/scripts/install-deps.sh"

packages=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          libz-mingw-w64-dev dpkg-dev wine64 fonts-wine
          libxrender1 libxrandr2 libxi6 libxcursor1 libxinerama1 libxcomposite1 libxfixes3)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

export DEBIAN_FRONTEND=noninteractive
entries="$root/scripts/windows/debian-source-entry.sh"
if [ ${#missing[@]} -gt 0 ] || ! "$entries" --check 2>/dev/null; then
    apt-get update -qq
fi
if ! "$entries" --check; then
    "$entries" --add
    apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
    apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
