#!/usr/bin/env bash
# Formats every C++ file in the repository with .clang-format (the check in scripts/check-format.sh expects this).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --style=file -i
