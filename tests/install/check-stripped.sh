#!/usr/bin/env bash
# Checks that a deliverable is shipped stripped and that a crash report from it can still be read:
#   check-stripped.sh FILE SYMBOL [SOURCE]
# - FILE has no debug sections and no symbol table, and a .gnu_debuglink section naming FILE.debug;
# - FILE.debug, beside it, holds SYMBOL;
# - with SOURCE: SYMBOL's address, looked up in FILE itself with addr2line, resolves to a line of SOURCE (a file
#   name), which addr2line can only read from FILE.debug through the link. The Windows build has no line tables,
#   so there the check ends with the symbol.
# The binutils come from $OBJDUMP, $NM and $ADDR2LINE (those of the build's toolchain).
set -euo pipefail
objdump="${OBJDUMP:-objdump}"
nm="${NM:-nm}"
addr2line="${ADDR2LINE:-addr2line}"

file="$1"
symbol="$2"
source="${3:-}"
fail() { echo "FAIL $(basename "$file"): $*" >&2; exit 1; }

[ -f "$file" ] || fail "no such file: $file"
[ -f "$file.debug" ] || fail "no debug file beside it: $file.debug"

sections="$("$objdump" -h "$file" | awk '$1 ~ /^[0-9]+$/ { print $2 }')"
[ -n "$sections" ] || fail "objdump read no sections"
debug_sections="$(grep -E '^\.(z?debug_|stab)' <<<"$sections" || true)"
[ -z "$debug_sections" ] || fail "still holds debug sections: $(echo $debug_sections)"
grep -qx '.gnu_debuglink' <<<"$sections" || fail "has no .gnu_debuglink section"
# The section holds the debug file's name, ended by a zero byte, then padding and a checksum.
link_hex="$("$objdump" -s -j .gnu_debuglink "$file" |
            awk '/^ [0-9a-f]+ / { for (i = 2; i <= 5; ++i) if ($i ~ /^[0-9a-f]+$/ && length($i) % 2 == 0) printf "%s", $i }')"
link="$(printf "%b" "$(sed 's/../\\x&/g' <<<"$link_hex")" | tr '\0' '\n' | head -n 1)"
[ "$link" = "$(basename "$file").debug" ] || fail "its .gnu_debuglink names '$link', not $(basename "$file").debug"
symbols="$("$nm" "$file" 2>&1 || true)"
grep -q "no symbols" <<<"$symbols" || fail "still holds a symbol table"

address="$("$nm" "$file.debug" | awk -v s="$symbol" '$3 == s && !found { print $1; found = 1 }')"
[ -n "$address" ] || fail "$symbol is not in $(basename "$file").debug"

if [ -n "$source" ]; then
    where="$("$addr2line" -e "$file" "0x$address")"
    grep -qE "/$source:[0-9]+" <<<"$where" || fail "$symbol at 0x$address reads as '$where', not a line of $source"
    echo "ok $(basename "$file"): stripped; $symbol reads as $where through $(basename "$file").debug"
else
    echo "ok $(basename "$file"): stripped; $(basename "$file").debug holds $symbol"
fi
