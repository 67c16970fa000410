#!/usr/bin/env bash
# Fails when a C++ file differs from the repository's .clang-format, and names the files. Run by scripts/test.sh
# before building, so formatting drift is caught as early as a failing test; scripts/format.sh mends it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

drifted=()
while IFS= read -r -d '' file; do
    clang-format --style=file "$file" | cmp -s - "$file" || drifted+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h')

if [ ${#drifted[@]} -gt 0 ]; then
    echo "These files differ from .clang-format (scripts/format.sh formats them):" >&2
    printf '  %s\n' "${drifted[@]}" >&2
    exit 1
fi
echo "Formatting: every C++ file follows .clang-format"
