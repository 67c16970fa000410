#!/usr/bin/env bash
# Checks one Windows deliverable from its PE headers (x86_64-w64-mingw32-objdump -p):
#   check-deliverable.sh FILE [EXPORT...]
# - FILE exists and is a PE32+ x86-64 image;
# - it exports every EXPORT named;
# - it imports no DLL that Windows does not have: none of MinGW's runtime (libstdc++, libgcc, winpthread)
#   and none of the libraries linked in (zlib1, libpng, libjpeg), so the file works on its own.
set -euo pipefail
objdump="${OBJDUMP:-x86_64-w64-mingw32-objdump}"

file="$1"
shift
fail() { echo "FAIL $(basename "$file"): $*" >&2; exit 1; }

[ -f "$file" ] || fail "no such file: $file"
headers="$("$objdump" -p "$file")" || fail "objdump could not read it"
grep -q "file format pei-x86-64" <<<"$headers" || fail "not a Windows x64 image"

# Export names sit in the table after "[Ordinal/Name Pointer] Table" as "[ n] name" lines.
exports="$(awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && /^[[:space:]]*\[ *[0-9]+\]/ { print $NF } on && /^$/ { on = 0 }' <<<"$headers")"
for name in "$@"; do
    grep -qxF "$name" <<<"$exports" || fail "does not export $name (exports: $(echo $exports))"
done

imports="$(awk '/DLL Name:/ { print $3 }' <<<"$headers")"
[ -n "$imports" ] || fail "imports no DLL at all, which no Windows program does: the import table was not read"
bad="$(grep -iE '^(lib.*|zlib1|mingwm10|.*pthread.*)\.dll$' <<<"$imports" || true)"
[ -z "$bad" ] || fail "needs DLLs Windows does not have: $(echo $bad)"

echo "ok $(basename "$file"): exports [$*], imports $(echo $imports)"
