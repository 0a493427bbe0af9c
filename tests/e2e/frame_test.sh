#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The bar's own frame under a real window manager: no frame of the window
# manager's, the saved measures exactly, moved by its caption strip and
# resized by its edges with the mouse, and the new place kept by 終. A
# screenshot of the bar is left in the artifact folder.
#
# Usage: frame_test.sh MOKULO_EXECUTABLE WINDOW_MANAGER ARTIFACT_FOLDER
#   WINDOW_MANAGER: openbox, metacity or icewm.
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards.
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 MOKULO_EXECUTABLE WINDOW_MANAGER ARTIFACT_FOLDER" >&2
    exit 2
fi
BIN=$(readlink -f "$1")
export E2E_WM=$2
ARTIFACTS=$3
export LC_ALL=C.UTF-8

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
require_tools Xvfb "$E2E_WM" xdotool xclip xprop xwininfo xmessage import
make_work "mokulo-frame-$E2E_WM"
mkdir -p "$ARTIFACTS"
start_display

APP="$WORK/app"
mkdir "$APP"
cp "$BIN" "$APP/mokulo"
start_mokulo P bar "$APP"
if ! wait_for_window "$P" 20; then
    explain_no_window "$P" bar.log
    give_up "the bar window appears under $E2E_WM"
fi
BAR=$(first_window "$P")
pass "the bar window appears under $E2E_WM"
expect_within 5 "the caption becomes the clock" caption_is_clock "$BAR"
expect_within 3 "the bar has no frame of $E2E_WM's" no_wm_frame "$BAR"
expect_within 3 "the bar stands exactly where stamp.ini says (twips ÷ 15)" \
    geometry_matches_placement "$BAR" "$APP/stamp.ini"
first_size() {
    local l t
    read -r l t _ <<<"$(outer_geometry "$BAR")"
    geometry_is "$BAR" "$l" "$t" 227 67
}
expect "at the first-run size it is 227 × 67 pixels" first_size
activate "$BAR"
sleep 1.2 # a tick, so that the screenshot shows the clock
import -window "$BAR" "$ARTIFACTS/bar-$E2E_WM.png" 2>>"$WORK/import.log" ||
    echo "note: no screenshot: $(cat "$WORK/import.log")"
echo "screenshot: $ARTIFACTS/bar-$E2E_WM.png"

# Moved by its caption strip.
read -r l t w h <<<"$(outer_geometry "$BAR")"
drag "$BAR" 120 10 60 40
expect_within 3 "a drag on the caption strip moves the bar by the drag (60, 40)" \
    geometry_is "$BAR" $((l + 60)) $((t + 40)) "$w" "$h"

# Wider by its right edge: a row is then used by a click beyond the old width.
read -r l t w h <<<"$(outer_geometry "$BAR")"
drag "$BAR" $((w - 1)) 40 80 0
expect_within 3 "a drag on the right edge makes the bar 80 pixels wider" \
    geometry_is "$BAR" "$l" "$t" $((w + 80)) "$h"
click_at "$BAR" $((w + 40)) "${BAR_ROW_Y[1]}"
expect_within 3 "the list follows: row 1 is used by a click beyond the old width" \
    clipboard_is "GO http://www.vorkel.example/"

# Taller by its bottom edge: the fourth row shows and is used.
read -r l t w h <<<"$(outer_geometry "$BAR")"
drag "$BAR" 120 $((h - 1)) 0 60
expect_within 3 "a drag on the bottom edge makes the bar 60 pixels taller" \
    geometry_is "$BAR" "$l" "$t" "$w" $((h + 60))
click_at "$BAR" "$BAR_ROW_X" "${BAR_ROW_Y[3]}"
expect_within 3 "the list follows: row 3, below the old bottom, quotes the clipboard" \
    clipboard_is ">>GO http://www.vorkel.example/"

# 終 keeps the new place and size.
geometry=$(outer_geometry "$BAR")
click_at "$BAR" "${BAR_QUIT[@]}"
expect_within 5 "終 ends the program with status 0" ended_with "$P" 0
# shellcheck disable=SC2086
expect "stamp.ini holds the moved and resized bar ($geometry px)" \
    placement_matches "$APP/stamp.ini" $geometry

# Started again: the same place and size, on top of other windows; the
# window manager's own close key keeps the place as 終 does.
start_mokulo P bar-again "$APP"
if wait_for_window "$P" 20; then
    BAR=$(first_window "$P")
    # shellcheck disable=SC2086
    expect_within 3 "a second start shows the bar where it was left ($geometry px)" \
        geometry_is "$BAR" $geometry
    expect_within 3 "it stays above other windows" \
        property_has "$BAR" _NET_WM_STATE _NET_WM_STATE_ABOVE
    rm "$APP/stamp.ini"
    focus "$BAR"
    xdo key alt+F4
    expect_within 5 "Alt+F4 of $E2E_WM ends the program with status 0" ended_with "$P" 0
    # shellcheck disable=SC2086
    expect "and stamp.ini is written again with the same place" \
        placement_matches "$APP/stamp.ini" $geometry
else
    fail "the bar window appears on a second start"
    explain_no_window "$P" bar-again.log
fi

if [ "$FAILED" -ne 0 ]; then
    dump_logs bar.log bar-again.log
fi
finish
[ "$FAILED" -eq 0 ]
