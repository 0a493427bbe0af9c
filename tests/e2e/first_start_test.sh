#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# End-to-end: the bar on a first start in an empty folder: its window, the clock in
# its caption, the files it writes, where it stands, and a second copy refused.
#
# Usage: first_start_test.sh MOKULO_EXECUTABLE FIXTURE_FOLDER
#   FIXTURE_FOLDER holds default_stamp.dat and default_stp00004.txt.
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards.
set -euo pipefail

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
begin_scenario first-start "$@"

scenario() {
    local BAR P1 P2 first box stamp_ini_before stamp_dat_before folder_before
    start_first_bar bar || return
    start_caption_log "$BAR" "$WORK/bar-captions.log"

    first=$(window_name "$BAR")
    startup_caption() {
        if [ "$1" != "Mokulo Ver.2.1" ] && ! is_clock "$1"; then
            DETAIL="caption is [$1]"
            return 1
        fi
    }
    expect "the first caption is \"Mokulo Ver.2.1\" or the clock ([$first])" startup_caption "$first"
    expect_within 5 "the clock ticks in the caption every second" two_clocks "$WORK/bar-captions.log" 0
    local clock
    clock=$(latest_clock "$WORK/bar-captions.log")
    expect "the clock caption has the form ' 98%  02:07:44  2026/12/13(日)' ([$clock])" \
        clock_is_sound "$clock"
    clock_near_now() {
        local shown now
        shown=$(clock_seconds "$clock") || return 1
        now=$(date +%s)
        if [ $((now - shown)) -gt 3 ] || [ $((shown - now)) -gt 3 ]; then
            DETAIL="caption [$clock] at $(date '+%H:%M:%S %Y/%m/%d')"
            return 1
        fi
    }
    expect "the clock shows the present time and date" clock_near_now

    # First-run files, beside the executable and nowhere else.
    expect "stamp.dat is the default index, byte for byte" \
        same_bytes "$APP/stamp.dat" "$FIXTURES/default_stamp.dat"
    expect "data/stp00001.txt runs stamp.txt beside the program" \
        file_is "$APP/data/stp00001.txt" "RUN $APP/stamp.txt"
    expect "data/stp00002.txt opens the home page" \
        file_is "$APP/data/stp00002.txt" 'GO http://www.vorkel.example/'
    expect "data/stp00003.txt holds the mail address" \
        file_is "$APP/data/stp00003.txt" 'mokulo@vorkel.example'
    expect "data/stp00004.txt is the default quote-prefix text, byte for byte" \
        same_bytes "$APP/data/stp00004.txt" "$FIXTURES/default_stp00004.txt"
    expect "the data folder holds the four body files only" \
        only_entries "$APP/data" "stp00001.txt stp00002.txt stp00003.txt stp00004.txt "
    expect "the program's folder holds only what it made" \
        only_entries "$APP" "data mokulo stamp.dat stamp.ini "
    expect "nothing is written to the current folder" only_entries "$WORK/cwd" ""
    first_placement() {
        local top left height width
        placement_file_sound "$APP/stamp.ini" || return 1
        read -r top left height width <<<"$(placement_numbers "$APP/stamp.ini")"
        if ! near "$height" 1000 || ! near "$width" 3405; then
            DETAIL="Top $top, Left $left, Height $height, Width $width"
            return 1
        fi
    }
    expect "the first stamp.ini holds 4 numbers in print form, height 1000 and width 3405" \
        first_placement
    expect_within 3 "the bar stands where the first stamp.ini says" \
        geometry_matches_placement "$BAR" "$APP/stamp.ini"


    # A second copy of the same program while the first runs, started from
    # another session environment (its own runtime and temporary folders).
    stamp_ini_before=$(file_stamp "$APP/stamp.ini")
    stamp_dat_before=$(file_stamp "$APP/stamp.dat")
    folder_before=$(folder_state "$APP")
    mkdir -m 700 "$WORK/runtime-2"
    start_mokulo P2 second "$APP" XDG_RUNTIME_DIR="$WORK/runtime-2" TMPDIR="$WORK/runtime-2"
    expect_within 15 "a second copy shows its message box (\"Mokulo\")" found_window "$P2" "Mokulo"
    box=$(window_titled "$P2" "Mokulo")
    if [ -n "$box" ]; then
        expect "the second copy's window is a message box" \
            property_has "$box" _NET_WM_WINDOW_TYPE DIALOG
        only_one() {
            local n
            n=$(visible_windows "$P2" | wc -l)
            if [ "$n" -ne 1 ]; then
                DETAIL="it shows: $(describe_windows "$P2" | tr '\n\t' '; ')"
                return 1
            fi
        }
        expect "the second copy shows no bar of its own" only_one
        activate "$box"
        xdo key Return
    fi
    expect_within 5 "after Return the second copy ends, with status 0" ended_with "$P2" 0
    expect "the second copy leaves stamp.ini untouched" \
        unchanged "$APP/stamp.ini" "$stamp_ini_before"
    expect "the second copy leaves stamp.dat untouched" \
        unchanged "$APP/stamp.dat" "$stamp_dat_before"
    same_folder() {
        if [ "$(folder_state "$APP")" != "$folder_before" ]; then
            DETAIL="before: [$folder_before] now: [$(folder_state "$APP")]"
            return 1
        fi
    }
    expect "the second copy leaves the folder's listing and times as they were" same_folder
    expect "the first copy goes on running" running "$P1"

    click_at "$BAR" "${BAR_QUIT[@]}"
    expect_within 5 "終 ends the program with status 0" ended_with "$P1" 0
}

scenario
end_scenario bar.log second.log
