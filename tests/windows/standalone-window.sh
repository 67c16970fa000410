#!/usr/bin/env bash
# Opens the Windows standalone program under Wine and proves that its window appears:
#   standalone-window.sh --prefix WINEPREFIX PROGRAM.exe SCREENSHOT.png
# Runs on the X display it is given (CTest starts it inside xvfb-run), waits for a window whose title is
# exactly "Tarnwick", photographs it into SCREENSHOT.png, and closes the program again.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
wine_run="$here/../../scripts/windows/wine-run.sh"

[ "${1:-}" = "--prefix" ] || { echo "usage: $0 --prefix WINEPREFIX PROGRAM.exe SCREENSHOT.png" >&2; exit 2; }
prefix="$2"
program="$3"
screenshot="$4"
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no X display (run under xvfb-run)" >&2; exit 1; }
[ -f "$program" ] || { echo "FAIL: no such program: $program" >&2; exit 1; }

log="$(dirname "$screenshot")/$(basename "$screenshot" .png).log"
rm -f "$screenshot" "$log"

"$wine_run" --prefix "$prefix" "$program" >"$log" 2>&1 &
pid=$!
stop()
{
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
trap stop EXIT

# A first start in a fresh Wine prefix sets the prefix up, which takes a while; later starts take seconds.
window=""
for _ in $(seq 1 180); do
    window="$(xdotool search --onlyvisible --name '^Tarnwick$' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: the program ended before any window titled Tarnwick appeared; its output:" >&2
        cat "$log" >&2
        exit 1
    fi
    sleep 0.5
done
[ -n "$window" ] || { echo "FAIL: no window titled Tarnwick within 90 s; program output:" >&2; cat "$log" >&2; exit 1; }

# Let the first paint land before taking the picture.
sleep 2
import -window "$window" "$screenshot"
geometry="$(identify -format '%wx%h' "$screenshot")"
# A window that drew nothing (a failed renderer) is one flat colour; any face, text or frame has many.
colours="$(identify -format '%k' "$screenshot")"
[ "$colours" -ge 8 ] || { echo "FAIL: the window shows only $colours colours: nothing was drawn" >&2; exit 1; }
echo "ok: window $window titled Tarnwick, $geometry, $colours colours, photographed into $screenshot"
