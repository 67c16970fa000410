#!/usr/bin/env bash
# Opens the Windows standalone program under Wine, proves that its window appears and that it repaints what the
# user does: standalone-window.sh --prefix WINEPREFIX PROGRAM.exe SCREENSHOT.png ART_JSON
# Runs on the X display it is given (CTest starts it inside xvfb-run), waits for a window whose title is exactly
# "Tarnwick", photographs it into SCREENSHOT.png, clicks the printed "R" on the gear plate (xdotool), photographs
# the window again into SCREENSHOT-clicked.png, requires the stick to have moved in the picture, and closes the
# program again. (Wine's display reports no vertical blank, which JUCE's Win32 windows waited for before they
# repainted anything: see juce-patches/.)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
wine_run="$here/../../scripts/windows/wine-run.sh"

[ "${1:-}" = "--prefix" ] || { echo "usage: $0 --prefix WINEPREFIX PROGRAM.exe SCREENSHOT.png ART_JSON" >&2; exit 2; }
prefix="$2"
program="$3"
screenshot="$4"
art_json="$5"
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no X display (run under xvfb-run)" >&2; exit 1; }
[ -f "$program" ] || { echo "FAIL: no such program: $program" >&2; exit 1; }

log="$(dirname "$screenshot")/$(basename "$screenshot" .png).log"
clicked="$(dirname "$screenshot")/$(basename "$screenshot" .png)-clicked.png"
rm -f "$screenshot" "$clicked" "$log" "${screenshot%.png}-stick.png" "${clicked%.png}-stick.png"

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

# --- A click on a printed gear moves the stick, and the window shows it ----------------------------------------
# The editor fills the window below JUCE's title bar and its note about muted input, and scales the face's
# 720 x 480 design box to its width. Where the window's frame leaves a pixel or two of doubt, the printed label
# (34 design pixels square) still takes the click.
width="${geometry%x*}"
height="${geometry#*x}"
# The printed "R" in design pixels: x, y, width, height from the face's layout (art.json, layout.printR).
read -r rx ry rw rh < <(grep -A5 '"printR"' "$art_json" | head -n 6 | grep -oE '[0-9]+(\.[0-9]+)?' | head -n 4 | xargs)
[ -n "${rh:-}" ] || { echo "FAIL: no layout.printR in $art_json" >&2; exit 1; }
# Design pixels to window pixels, and the gearstick's area (knob and boot, design x 200..440, y 180..480).
read -r click_x click_y stick_area < <(awk -v w="$width" -v h="$height" -v rx="$rx" -v ry="$ry" -v rw="$rw" -v rh="$rh" '
    BEGIN {
        s = w / 720.0; top = h - 480.0 * s
        printf "%d %d %dx%d+%d+%d\n", rx * s + rw * s / 2, top + ry * s + rh * s / 2,
               240 * s, 300 * s, 200 * s, top + 180 * s
    }')

xdotool mousemove --sync --window "$window" "$click_x" "$click_y"
sleep 0.3
xdotool click 1
# The stick's animation into the slot takes a fraction of a second.
sleep 2
import -window "$window" "$clicked"

# Pixels of the gearstick's area that differ from the first picture (ImageMagick prints the count on stderr).
before_crop="${screenshot%.png}-stick.png"
after_crop="${clicked%.png}-stick.png"
convert "$screenshot" -crop "$stick_area" +repage "$before_crop"
convert "$clicked" -crop "$stick_area" +repage "$after_crop"
changed="$(compare -metric AE -fuzz 2% "$before_crop" "$after_crop" null: 2>&1 || true)"
changed="${changed%% *}"
area_pixels="$(awk -v a="$stick_area" 'BEGIN { split(a, p, /[x+]/); print p[1] * p[2] }')"
# The knob alone covers about a tenth of the area; when it moves from the middle of the gate into R, the place it
# left and the place it takes both change, and the boot leans after it.
if ! [ "${changed:-0}" -ge $((area_pixels / 20)) ] 2>/dev/null; then
    echo "FAIL: clicked the printed R at ($click_x, $click_y) of the window; ${changed:-no} of $area_pixels pixels" \
         "of the gearstick's area ($stick_area) changed: the stick did not move in the picture ($clicked)" >&2
    exit 1
fi
echo "ok: clicked the printed R at ($click_x, $click_y); $changed of $area_pixels pixels of the gearstick's area" \
     "changed, photographed into $clicked"
