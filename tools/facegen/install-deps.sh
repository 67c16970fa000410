#!/usr/bin/env bash
# Installs what the face generator needs on Debian 12, as root:
#   python3-cairo python3-numpy   drawing and pixel maths
#   fonts-urw-base35              URW Gothic, the geometric face of every word on the panel
set -euo pipefail

packages=(python3-cairo python3-numpy fonts-urw-base35 fontconfig)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
