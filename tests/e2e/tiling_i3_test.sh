#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The bar under i3, a tiling window manager: it floats at its own size
# (227 × 67) instead of being laid out as a tile, stays above a window
# started after it, and its caption strip moves it. Tiled by hand afterwards
# (i3's "floating disable"), its 終 keeps the bar's own size, not the tile's.
# A screenshot of the screen is left in the artifact folder.
#
# Usage: tiling_i3_test.sh MOKULO_EXECUTABLE ARTIFACT_FOLDER
# Exits 77 (skipped), saying why, where i3 or xterm is missing.
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 MOKULO_EXECUTABLE ARTIFACT_FOLDER" >&2
    exit 2
fi
BIN=$(readlink -f "$1")
ARTIFACTS=$2
export E2E_WM=i3
export LC_ALL=C.UTF-8
for tool in i3 i3-msg xterm; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (packages i3-wm and xterm)"
        exit 77
    fi
done

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
require_tools Xvfb xdotool xprop xwininfo xmessage jq import
make_work mokulo-tiling-i3
mkdir -p "$ARTIFACTS"
start_display
export XDG_CONFIG_HOME="$WORK/config"
DATA="$WORK/data"
PLACE=$(place_file "$XDG_CONFIG_HOME" "$DATA")

# i3_node WINDOW: the node of i3's tree that holds the X window, as JSON.
i3_node() {
    i3-msg -t get_tree | jq -c --argjson w "$1" '.. | objects | select(.window? == $w)'
}

# floating_at_size WINDOW WIDTH HEIGHT: i3 lets the window float, and it is
# that large.
floating_at_size() {
    local node floating
    node=$(i3_node "$1")
    floating=$(jq -r '.floating' <<<"$node")
    read -r w h <<<"$(xwininfo -id "$1" | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}')"
    if [[ $floating != *_on ]] || [ "$w $h" != "$2 $3" ]; then
        DETAIL="i3 says floating [$floating], rect $(jq -c '.rect' <<<"$node"); the window is $w × $h"
        return 1
    fi
}

tiled() {
    local floating
    floating=$(i3_node "$1" | jq -r '.floating')
    if [[ $floating != *_off ]]; then
        DETAIL="i3 says floating [$floating]"
        return 1
    fi
}

# above WINDOW OTHER: WINDOW's top-level stands above OTHER's in the stacking
# order, which xwininfo lists from the top down.
above() {
    local top other order
    top=$(frame_of "$1")
    other=$(frame_of "$2")
    order=$(xwininfo -root -children | awk '/^ +0x/ {print $1}')
    if [ "$(grep -nx "$top" <<<"$order" | cut -d: -f1)" -ge \
        "$(grep -nx "$other" <<<"$order" | cut -d: -f1)" ]; then
        DETAIL="the bar's window $top stands below $other"
        return 1
    fi
}

start_mokulo_on P bar "$DATA"
await_bar BAR "$P" bar.log "the bar window appears under i3" || give_up "no bar, no test"
pass "the bar window appears under i3"
expect_within 5 "the caption becomes the clock" caption_is_clock "$BAR"
expect_within 3 "i3 lets the bar float at its own size, 227 × 67" floating_at_size "$BAR" 227 67

# A window started later is tiled, and the bar stays above it, as it was.
xterm -title mokulo-e2e-xterm >"$WORK/xterm.log" 2>&1 &
started $!
xterm_shown() { [ -n "$(xdotool search --name '^mokulo-e2e-xterm$' 2>/dev/null)" ]; }
poll 10 xterm_shown ||
    give_up "xterm shows no window: $(cat "$WORK/xterm.log")"
XTERM=$(xdotool search --name '^mokulo-e2e-xterm$' | head -n 1)
expect_within 3 "the bar stays above an xterm started after it" above "$BAR" "$XTERM"
expect "and keeps floating at 227 × 67" floating_at_size "$BAR" 227 67
sleep 1.2 # a tick, so that the screenshot shows the clock
import -window root "$ARTIFACTS/bar-i3.png" 2>>"$WORK/import.log" ||
    echo "note: no screenshot: $(cat "$WORK/import.log")"
echo "screenshot: $ARTIFACTS/bar-i3.png"

# Moved by its caption strip.
read -r l t w h <<<"$(outer_geometry "$BAR")"
drag "$BAR" 120 10 60 40
expect_within 3 "a drag on the caption strip moves the bar by the drag (60, 40)" \
    geometry_is "$BAR" $((l + 60)) $((t + 40)) "$w" "$h"

# Tiled by hand, the bar takes the size of a tile; 終 keeps its own size.
i3-msg "[id=$BAR] floating disable" >"$WORK/i3-msg.log" 2>&1 || true
expect_within 3 "i3-msg \"floating disable\" tiles the bar" tiled "$BAR"
tile_size() {
    read -r _ _ w h <<<"$(outer_geometry "$BAR")"
    [ "$w" -gt 300 ] || {
        DETAIL="the bar is $w × $h"
        return 1
    }
}
expect_within 3 "as a tile the bar is wider than its own size" tile_size
click_at "$BAR" "${BAR_QUIT[@]}"
expect_within 5 "終 ends the program with status 0" ended_with "$P" 0
own_size_kept() {
    local top left height width
    placement_file_sound "$PLACE" || return 1
    read -r top left height width <<<"$(placement_numbers "$PLACE")"
    if ! near "$height" $((67 * 15)) || ! near "$width" $((227 * 15)); then
        DETAIL="the place file holds Top $top Left $left Height $height Width $width"
        return 1
    fi
}
expect "the place file holds the bar's own size (67 × 227 pixels), not the tile's" own_size_kept

end_scenario bar.log i3.log
