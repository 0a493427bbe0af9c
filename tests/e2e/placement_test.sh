#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# End-to-end: the bar's place and size: the roll-down and back, quitting rolled
# down, coming back where it was left, resized by its edges and closed by the
# window manager;
# two machines on one shared data folder, each bar back where it was left there.
#
# Usage: placement_test.sh MOKULO_EXECUTABLE FIXTURE_FOLDER
#   FIXTURE_FOLDER holds default_stamp.dat and default_stp00004.txt.
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards.
set -euo pipefail

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
begin_scenario placement "$@"

scenario() {
    local BAR P1 geometry l t w h dat_stamps
    start_first_bar bar || return
    # Roll-down and back.
    read -r l t w h <<<"$(outer_geometry "$BAR")"
    double_click_at "$BAR" "$BAR_ROW_X" "${BAR_ROW_Y[1]}"
    expect_within 5 "a double-click rolls the bar down to the screen's bottom" \
        outer_height_is "$BAR" $((SCREEN_H - t))
    kept_place() {
        local l2 t2 w2
        read -r l2 t2 w2 _ <<<"$(outer_geometry "$BAR")"
        if [ "$l2 $t2 $w2" != "$l $t $w" ]; then
            DETAIL="left top width were [$l $t $w], are [$l2 $t2 $w2]"
            return 1
        fi
    }
    expect "the roll-down keeps the bar's top, left and width" kept_place
    double_click_at "$BAR" "$BAR_ROW_X" "${BAR_ROW_Y[1]}"
    expect_within 5 "the next double-click gives the bar its height back ($h px)" \
        outer_height_is "$BAR" "$h"


    # Quit while rolled down: the rolled-down height is what is kept.
    double_click_at "$BAR" "$BAR_ROW_X" "${BAR_ROW_Y[1]}"
    expect_within 5 "the bar rolls down again" outer_height_is "$BAR" $((SCREEN_H - t))
    geometry=$(outer_geometry "$BAR" || true)
    click_at "$BAR" "${BAR_QUIT[@]}"
    expect_within 5 "終 ends the program with status 0" ended_with "$P1" 0
    # shellcheck disable=SC2086
    expect "stamp.ini holds the bar's outer place and size at quitting, in twips ($geometry px)" \
        placement_matches "$APP/stamp.ini" $geometry

    # Start again in the same folder: the place is restored, the store is
    # read but not written.
    local dat_stamps
    dat_stamps=$(for f in "$APP/stamp.dat" "$APP"/data/*; do file_stamp "$f"; done)
    start_mokulo P1 bar-again "$APP"
    await_bar BAR "$P1" bar-again.log "the bar window appears on the second start" || return 0
    pass "the bar window appears on the second start"
    placed_as_saved() {
        # The window manager may settle the frame a moment after mapping.
        geometry_matches_placement "$BAR" "$APP/stamp.ini"
    }
    expect_within 3 "the bar comes back at the saved place and rolled-down height" placed_as_saved
    store_untouched() {
        local now
        now=$(for f in "$APP/stamp.dat" "$APP"/data/*; do file_stamp "$f"; done)
        if [ "$now" != "$dat_stamps" ]; then
            DETAIL="before [$dat_stamps], after [$now]"
            return 1
        fi
    }
    expect "a start with stamp.dat present writes neither it nor the body files" store_untouched

    # The user resizes the bar by its edges, then closes it through the
    # window manager (Alt+F4) instead of 終: the place is kept all the same.
    read -r l t w h <<<"$(outer_geometry "$BAR")"
    drag "$BAR" $((w - 1)) 40 70 0
    drag "$BAR" 120 $((h - 1)) 0 -30
    expect_within 5 "the bar is resized by its edges (70 wider, 30 lower)" \
        geometry_is "$BAR" "$l" "$t" $((w + 70)) $((h - 30))
    geometry=$(outer_geometry "$BAR" || true)
    focus "$BAR"
    xdo key alt+F4
    expect_within 5 "closing the bar through the window manager ends the program, with status 0" \
        ended_with "$P1" 0
    # shellcheck disable=SC2086
    expect "stamp.ini then holds the resized bar's place and size ($geometry px)" \
        placement_matches "$APP/stamp.ini" $geometry
}

# start_shared PIDVAR MACHINE LOGNAME: the program on the shared data folder
# $WORK/shared as machine MACHINE, whose own settings ($XDG_CONFIG_HOME) are
# $WORK/MACHINE; its bar goes into BAR.
start_shared() {
    local -n shared_pid=$1
    (cd "$WORK/cwd" && exec env PATH="$WORK/bin:$PATH" XDG_CONFIG_HOME="$WORK/$2" \
        "$BIN" --data-dir "$WORK/shared") >"$WORK/$3.log" 2>&1 &
    shared_pid=$!
    started "$shared_pid"
    await_bar BAR "$shared_pid" "$3.log" "the bar starts on the shared folder as $2" || return 1
}

# Two machines sharing one data folder (a sync tool's): each keeps its bar's
# place in its own settings, and quitting writes no stamp.ini into the folder.
shared_folder() {
    local BAR P l t w h geometry_a geometry_b here there
    here=$(place_file "$WORK/machine-a" "$WORK/shared")
    there=$(place_file "$WORK/machine-b" "$WORK/shared")
    start_shared P machine-a shared-a || return 0
    read -r l t w h <<<"$(outer_geometry "$BAR")"
    drag "$BAR" 120 10 60 40
    expect_within 3 "machine A's bar is moved by a drag (60, 40)" \
        geometry_is "$BAR" $((l + 60)) $((t + 40)) "$w" "$h"
    geometry_a=$(outer_geometry "$BAR")
    click_at "$BAR" "${BAR_QUIT[@]}"
    expect_within 5 "終 ends machine A's bar" ended_with "$P" 0
    # shellcheck disable=SC2086
    expect "machine A's own settings hold its bar's place ($geometry_a px)" \
        placement_matches "$here" $geometry_a

    start_shared P machine-b shared-b || return 0
    read -r l t w h <<<"$(outer_geometry "$BAR")"
    drag "$BAR" $((w - 1)) 40 70 0
    expect_within 5 "machine B's bar is resized by its right edge" \
        geometry_is "$BAR" "$l" "$t" $((w + 70)) "$h"
    geometry_b=$(outer_geometry "$BAR")
    click_at "$BAR" "${BAR_QUIT[@]}"
    expect_within 5 "終 ends machine B's bar" ended_with "$P" 0
    # shellcheck disable=SC2086
    expect "machine B's own settings hold its bar's place ($geometry_b px)" \
        placement_matches "$there" $geometry_b
    expect "the shared folder holds no stamp.ini" [ ! -e "$WORK/shared/stamp.ini" ]

    start_shared P machine-a shared-a-again || return 0
    # shellcheck disable=SC2086
    expect_within 3 "machine A's bar comes back where it was left on machine A ($geometry_a px)" \
        geometry_is "$BAR" $geometry_a
    click_at "$BAR" "${BAR_QUIT[@]}"
    expect_within 5 "終 ends it again" ended_with "$P" 0
}

scenario
shared_folder
end_scenario bar.log bar-again.log shared-a.log shared-b.log shared-a-again.log
