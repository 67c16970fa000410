#!/usr/bin/env bash
# Installs a build into a fresh prefix with `cmake --install` and checks what it put there:
#   check-install.sh BUILD PREFIX FILE...
# - PREFIX holds every FILE (paths below PREFIX) and nothing else: no debug file, no test program;
# - the component "debug" then puts FILE.debug beside each FILE.
# The copies stay in PREFIX for the hosts that load them next (see CMakeLists.txt).
set -euo pipefail
cmake="${CMAKE_COMMAND:-cmake}"
build="$1"
prefix="$2"
shift 2
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix"

for file in "$@"; do
    [ -f "$prefix/$file" ] || fail "the install holds no $file"
done
installed="$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)"
expected="$(printf '%s\n' "$@" | sort)"
[ "$installed" = "$expected" ] || fail "the install holds $(echo $installed), not $(echo $expected)"

"$cmake" --install "$build" --prefix "$prefix" --component debug
for file in "$@"; do
    [ -f "$prefix/$file.debug" ] || fail "the debug component put no $file.debug beside $file"
done
echo "ok: $prefix holds $(echo "$@"), and their debug files on request"
