#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# End-to-end: the stamps of a first start used from the bar with the mouse: their
# texts on the clipboard, a GO line opened, a missing RUN target told, a drag.
#
# Usage: stamps_test.sh MOKULO_EXECUTABLE FIXTURE_FOLDER
#   FIXTURE_FOLDER holds default_stamp.dat and default_stp00004.txt.
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards.
set -euo pipefail

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
begin_scenario stamps "$@"

scenario() {
    local BAR P1 box
    start_first_bar bar || return
    # Stamps. Rows are about 17 pixels high, starting right of the buttons.
    click_at "$BAR" "$BAR_ROW_X" "${BAR_ROW_Y[0]}"
    expect_within 5 "row 0 (RUN of a missing stamp.txt) shows \"指定されたファイルを起動できません\"" \
        found_window "$P1" "指定されたファイルを起動できません"
    box=$(window_titled "$P1" "指定されたファイルを起動できません")
    expect_within 3 "row 0 puts its text on the clipboard" clipboard_is "RUN $APP/stamp.txt"
    if [ -n "$box" ]; then
        activate "$box"
        xdo key Return
        expect_within 5 "Return closes the RUN failure message" window_gone "$box"
    fi

    click_at "$BAR" "$BAR_ROW_X" "${BAR_ROW_Y[1]}"
    expect_within 3 "row 1 puts its text on the clipboard" \
        clipboard_is "GO http://www.vorkel.example/"
    opened() {
        if ! grep -qxF "http://www.vorkel.example/" "$WORK/opened.log"; then
            DETAIL="opened: [$(tr '\n' '|' <"$WORK/opened.log")]"
            return 1
        fi
    }
    expect_within 5 "row 1 opens http://www.vorkel.example/" opened


    click_at "$BAR" "$BAR_ROW_X" "${BAR_ROW_Y[2]}"
    expect_within 3 "row 2 puts the mail address on the clipboard" \
        clipboard_is "mokulo@vorkel.example"

    # A drag across the rows uses only the row the button comes up on: row 1
    # opens its page a second time, row 0's RUN line is not run (no box).
    drag "$BAR" "$BAR_ROW_X" "${BAR_ROW_Y[0]}" 0 $((BAR_ROW_Y[1] - BAR_ROW_Y[0]))
    expect_within 3 "a drag from row 0 to row 1 puts row 1's text on the clipboard" \
        clipboard_is "GO http://www.vorkel.example/"
    opened_twice() {
        if [ "$(grep -c . "$WORK/opened.log")" -ne 2 ]; then
            DETAIL="opened: [$(tr '\n' '|' <"$WORK/opened.log")]"
            return 1
        fi
    }
    expect_within 3 "and runs row 1's GO line" opened_twice
    no_run_box() {
        if found_window "$P1" "指定されたファイルを起動できません"; then
            DETAIL="row 0, where the drag began, was used"
            return 1
        fi
    }
    expect "but not row 0's RUN line, where it began" holds_for 1 no_run_box
    expect "the bar is still running after the clicks" running "$P1"

}

scenario
end_scenario bar.log
