#!/usr/bin/env bash
# End-to-end test of the bar: starts the real program on a private X display
# under a real window manager and uses it as a person would, with the mouse,
# the keyboard and the clipboard, then looks at the files it leaves behind.
#
# Usage: e2e_test.sh MOKULO_EXECUTABLE FIXTURE_FOLDER
#   FIXTURE_FOLDER holds default_stamp.dat and default_stp00004.txt.
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 MOKULO_EXECUTABLE FIXTURE_FOLDER" >&2
    exit 2
fi
BIN=$(readlink -f "$1")
FIXTURES=$(readlink -f "$2")

# Captions, titles and file bodies are compared as UTF-8 text.
export LC_ALL=C.UTF-8

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
require_tools Xvfb openbox xdotool xclip xprop xwininfo xmessage iconv cmp stdbuf timeout dpkg
make_work mokulo-e2e
start_display

# ---------------------------------------------------------------------------
# The bar on a first start in an empty folder: files, clock, stamps,
# calculator, roll-down, a second copy, quitting and starting again.

test_bar() {
    local APP="$WORK/app" BAR P2 mark geometry l t w h stamp_ini_before stamp_dat_before folder_before
    mkdir "$APP"
    cp "$BIN" "$APP/mokulo"
    APP=$(cd "$APP" && pwd -P)

    start_mokulo bar "$APP"
    local P1=$PID
    if ! wait_for_window "$P1" 20; then
        fail "the bar window appears after a first start"
        explain_no_window "$P1" bar.log
        return
    fi
    BAR=$FOUND
    pass "the bar window appears after a first start"
    start_caption_log "$BAR" "$WORK/bar-captions.log"

    local first
    first=$(window_name "$BAR")
    startup_caption() {
        if [ "$1" != "Mokulo Ver.2.1" ] && ! is_clock "$1"; then
            DETAIL="caption is [$1]"
            return 1
        fi
    }
    expect "the first caption is \"Mokulo Ver.2.1\" or the clock ([$first])" startup_caption "$first"
    expect_within 5 "the clock ticks in the caption every second" two_clocks "$WORK/bar-captions.log" 0
    latest_clock "$WORK/bar-captions.log" || true
    expect "the clock caption has the form ' 98%  02:07:44  2026/12/13(日)' ([$CLOCK])" \
        clock_is_sound "$CLOCK"
    clock_near_now() {
        local shown now
        shown=$(clock_seconds "$CLOCK") || return 1
        now=$(date +%s)
        if [ $((now - shown)) -gt 3 ] || [ $((shown - now)) -gt 3 ]; then
            DETAIL="caption [$CLOCK] at $(date '+%H:%M:%S %Y/%m/%d')"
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
        placement_file_sound "$APP/stamp.ini" || return 1
        if ! near "$HEIGHT" 1000 || ! near "$WIDTH" 3405; then
            DETAIL="Height $HEIGHT, Width $WIDTH"
            return 1
        fi
    }
    expect "the first stamp.ini holds 4 numbers in print form, height 1000 and width 3405" \
        first_placement
    expect_within 3 "the bar stands where the first stamp.ini says" \
        geometry_matches_placement "$BAR" "$APP/stamp.ini"

    # Stamps. Rows are about 17 pixels high, starting right of the buttons.
    click_at "$BAR" "$BAR_ROW_X" "${BAR_ROW_Y[0]}"
    expect_within 5 "row 0 (RUN of a missing stamp.txt) shows \"指定されたファイルを起動できません\"" \
        found_window "$P1" "指定されたファイルを起動できません"
    local box=$FOUND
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

    # Caption calculator.
    local log="$WORK/bar-captions.log"
    activate "$BAR"
    mark=$(log_mark "$log")
    xdo type --delay 150 "12+3*4="
    expect_within 5 "\"12+3*4=\" shows 60 (left to right, no precedence)" last_caption_is "$log" "60"
    expect "each key of \"12+3*4=\" shows at once and the clock keeps away" \
        calculator_showed "$log" "$mark" "1|12|12+|12+3|15*|15*4|60"

    mark=$(log_mark "$log")
    xdo type --delay 150 "10/3="
    expect_within 5 "after a result, \"10/3=\" starts anew and shows 3.33333333333333" \
        last_caption_is "$log" "3.33333333333333"
    expect "each key of \"10/3=\" shows at once" \
        calculator_showed "$log" "$mark" "1|10|10/|10/3|3.33333333333333"
    xdo type --delay 150 "*3="
    expect_within 5 "\"*3=\" goes on from the rounded result: 9.99999999999999" \
        last_caption_is "$log" "9.99999999999999"

    xdo type "c"
    expect_within 3 "\"c\" copies the caption to the clipboard" clipboard_is "9.99999999999999"
    expect "\"c\" leaves the caption as it is" caption_is "$BAR" "9.99999999999999"

    mark=$(log_mark "$log")
    xdo key Escape
    expect_within 5 "Escape shows \"●時計に戻ります●\", then the clock at the next tick" \
        caption_then_clock "$log" "$mark" "●時計に戻ります●"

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

    # A second copy of the same program while the first runs.
    stamp_ini_before=$(file_stamp "$APP/stamp.ini")
    stamp_dat_before=$(file_stamp "$APP/stamp.dat")
    folder_before=$(folder_state "$APP")
    start_mokulo second "$APP"
    P2=$PID
    expect_within 15 "a second copy shows its message box (\"Mokulo\")" found_window "$P2" "Mokulo"
    box=$FOUND
    if [ -n "$box" ]; then
        is_dialog() {
            if ! xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q DIALOG; then
                DETAIL="$(xprop -id "$box" _NET_WM_WINDOW_TYPE)"
                return 1
            fi
        }
        expect "the second copy's window is a message box" is_dialog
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
    start_mokulo bar-again "$APP"
    P1=$PID
    if ! wait_for_window "$P1" 20; then
        fail "the bar window appears on the second start"
        explain_no_window "$P1" bar-again.log
        return
    fi
    BAR=$FOUND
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

    # The user resizes the bar, then closes it through the window manager
    # (Alt+F4) instead of 終: the place is kept all the same.
    xdo windowsize "$BAR" 300 60
    client_width_is() {
        local got
        got=$(xwininfo -id "$BAR" 2>/dev/null | awk '/^ *Width:/ {print $NF}')
        if [ "$got" != "$1" ]; then
            DETAIL="the bar is $got pixels wide inside"
            return 1
        fi
    }
    expect_within 5 "the bar can be resized (300 pixels wide inside)" client_width_is 300
    geometry=$(outer_geometry "$BAR" || true)
    activate "$BAR"
    xdo key alt+F4
    expect_within 5 "closing the bar through the window manager ends the program, with status 0" \
        ended_with "$P1" 0
    # shellcheck disable=SC2086
    expect "stamp.ini then holds the resized bar's place and size ($geometry px)" \
        placement_matches "$APP/stamp.ini" $geometry
}

# ---------------------------------------------------------------------------
# An alarm, on a faked clock that reaches 12:00 a few seconds after the start.

find_faketime() {
    local lib
    lib=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime\.so\.1$' | head -n 1 || true)
    if [ -z "$lib" ]; then
        for lib in /usr/lib/*/faketime/libfaketime.so.1 ""; do
            [ -e "$lib" ] && break
        done
    fi
    echo "$lib"
}

test_alarm() {
    local APP="$WORK/alarm" lib BAR PA alarm log="$WORK/alarm-captions.log" mark
    local title="◆ ご主人様　お時間でございます ◆"
    lib=$(find_faketime)
    if [ -z "$lib" ]; then
        fail "libfaketime is installed (needed for the alarm case)"
        return
    fi
    mkdir -p "$APP/data"
    cp "$BIN" "$APP/mokulo"
    # Two time alarms due in the same minute, of which only the first in the
    # list may ring, and a date alarm for that same minute, which rings after
    # the time alarm's window has closed.
    printf '12:00 会議\r\n 1 \r\n12:00 二番目\r\n 2 \r\n25/08/30 12:00 日付\r\n 3 \r\n' |
        iconv -f UTF-8 -t CP932 >"$APP/stamp.dat"
    printf 'agenda\r\n' >"$APP/data/stp00001.txt"
    printf 'second\r\n' >"$APP/data/stp00002.txt"
    printf 'dated\r\n' >"$APP/data/stp00003.txt"

    # A Saturday; the clock starts at 11:59:55 and runs on in real time. The
    # monotonic clock stays real, so the program's timers keep their pace.
    # A sanitizer build insists on its runtime being the first library loaded;
    # the preloaded libfaketime comes before it and only wraps clock calls, so
    # that check is turned off for this one start (other builds ignore it).
    start_mokulo alarm "$APP" LD_PRELOAD="$lib" FAKETIME="@2025-08-30 11:59:55" \
        FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
    PA=$PID
    if ! wait_for_window "$PA" 20; then
        fail "the bar window appears under the faked clock"
        explain_no_window "$PA" alarm.log
        return
    fi
    BAR=$FOUND
    start_caption_log "$BAR" "$log"
    faked_clock() {
        latest_clock "$log" || { DETAIL="no clock caption yet"; return 1; }
        if ! [[ $CLOCK == *"  11:59:5"?"  2025/08/30(土)" ]] &&
            ! [[ $CLOCK == *"  12:00:0"?"  2025/08/30(土)" ]]; then
            DETAIL="caption [$CLOCK]"
            return 1
        fi
    }
    expect_within 5 "the clock shows the faked time on a Saturday (土)" faked_clock

    expect_within 15 "at 12:00 the alarm window \"$title\" appears" found_window "$PA" "$title"
    alarm=$FOUND
    if [ -z "$alarm" ]; then
        dump_logs alarm.log alarm-captions.log
        stop_process "$PA"
        return
    fi
    local at
    at=$(window_name "$BAR")
    early_in_minute() {
        if ! [[ $at =~ \ 12:00:0[0-3]\  ]]; then
            DETAIL="the bar's caption read [$at] when the window was seen"
            return 1
        fi
    }
    expect "the alarm rings within the first seconds of 12:00" early_in_minute
    on_top() {
        if ! xprop -id "$alarm" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; then
            DETAIL="$(xprop -id "$alarm" _NET_WM_STATE)"
            return 1
        fi
    }
    expect "the alarm window stays on top" on_top
    centred() {
        local l t w h
        read -r l t w h <<<"$(outer_geometry "$alarm")"
        if [ $((2 * l + w - SCREEN_W)) -gt 2 ] || [ $((SCREEN_W - 2 * l - w)) -gt 2 ] ||
            [ $((2 * t + h - SCREEN_H)) -gt 2 ] || [ $((SCREEN_H - 2 * t - h)) -gt 2 ]; then
            DETAIL="with its frame it stands at [$l $t $w $h] on a ${SCREEN_W}x$SCREEN_H screen"
            return 1
        fi
    }
    expect_within 2 "the alarm window, frame included, is centred on the screen" centred
    one_alarm_window() {
        local ids
        ids=$(windows_named "$PA" "$title" | tr '\n' ' ')
        if [ "$ids" != "$alarm " ]; then
            DETAIL="alarm windows shown: [$ids]"
            return 1
        fi
    }
    expect "the alarm shows once while it waits for OK (2 s of ticks)" holds_for 2 one_alarm_window

    mark=$(log_mark "$log")
    activate "$alarm"
    xdo key Return
    expect_within 5 "after OK the bar shows \"● 時計に戻ります ●\", then the clock" \
        caption_then_clock "$log" "$mark" "● 時計に戻ります ●"
    expect_within 3 "OK closes the alarm window" window_gone "$alarm"

    # alarm_windows_besides IDS...: the alarm windows shown now, but those.
    alarm_windows_besides() {
        local w k known
        for w in $(windows_named "$PA" "$title"); do
            known=0
            for k in "$@"; do
                [ "$w" = "$k" ] && known=1
            done
            [ "$known" = 0 ] && echo "$w"
        done
        return 0
    }
    # exactly_one_new_alarm IDS...: one alarm window besides those; sets FOUND.
    exactly_one_new_alarm() {
        local new
        new=$(alarm_windows_besides "$@")
        FOUND=$new
        if [ "$(wc -w <<<"$new")" -ne 1 ]; then
            DETAIL="new alarm windows: [$new]"
            return 1
        fi
    }
    expect_within 5 "then the date alarm of the same minute rings, in one window" \
        exactly_one_new_alarm "$alarm"
    local dated=$FOUND
    if [ -n "$dated" ] && [[ $dated != *" "* ]]; then
        mark=$(log_mark "$log")
        activate "$dated"
        xdo key Return
        expect_within 5 "after its OK the bar shows \"● 時計に戻ります ●\" again" \
            caption_shown "$log" "$mark" "● 時計に戻ります ●"
        expect_within 3 "OK closes the date alarm's window" window_gone "$dated"
    fi
    no_other_alarm_window() {
        local others
        others=$(alarm_windows_besides "$alarm" "$dated")
        if [ -n "$others" ]; then
            DETAIL="a further alarm window $others is shown"
            return 1
        fi
    }
    expect "no further alarm window comes (\"12:00 二番目\" is due in the same minute)" \
        holds_for 3 no_other_alarm_window
    still_that_minute() {
        latest_clock "$log" || return 1
        if ! [[ $CLOCK == *"  12:00:"* ]]; then
            DETAIL="the clock read [$CLOCK], past the alarms' minute, so the checks above prove less"
            return 1
        fi
    }
    expect "the alarm checks ran within the alarms' minute" still_that_minute
    expect "the program goes on running after the alarm" running "$PA"
    stop_process "$PA"
}

# ---------------------------------------------------------------------------
# The editor behind 登: a stamp typed in, stored on 終了, used from the bar.

test_editor() {
    local APP="$WORK/editor" BAR EDITOR P
    local editor_title="スタンプデータの登録・変更・削除 "
    mkdir "$APP"
    cp "$BIN" "$APP/mokulo"
    APP=$(cd "$APP" && pwd -P)
    start_mokulo editor "$APP"
    P=$PID
    if ! wait_for_window "$P" 20; then
        fail "the bar starts for the editor case"
        explain_no_window "$P" editor.log
        return
    fi
    BAR=$FOUND

    activate "$BAR"
    click_at "$BAR" "${BAR_REGISTER[@]}" # 登
    expect_within 10 "登 opens the editor \"$editor_title\"" found_window "$P" "$editor_title"
    EDITOR=$FOUND
    [ -n "$EDITOR" ] || return

    # Places in the editor's window, from its layout in twips (15 a pixel).
    click_at "$EDITOR" 390 130 # the title box
    xdo type --delay 40 "e2e stamp"
    click_at "$EDITOR" 200 330 # the body box
    xdo type --delay 40 "first line"
    xdo key Return
    xdo type --delay 40 "second line"
    click_at "$EDITOR" 580 14 # 新規登録
    body_written() {
        file_is "$APP/data/stp00005.txt" $'first line\r\nsecond line'
    }
    expect_within 5 "新規登録 writes the new stamp's body file at once" body_written
    click_at "$EDITOR" 580 98 # 終了
    expect_within 5 "終了 closes the editor" window_gone "$EDITOR"
    # The first run's bare digits come back in the index writer's form.
    {
        LC_ALL=C sed 's/^\([1-4]\)\r$/ \1 \r/' "$FIXTURES/default_stamp.dat"
        printf 'e2e stamp\r\n 5 \r\n'
    } >"$WORK/expected-index"
    index_written() {
        same_bytes "$APP/stamp.dat" "$WORK/expected-index"
    }
    expect "終了 writes stamp.dat with the new stamp (numbers in print form)" index_written

    # The keys are the list's again: End goes to the new last row and uses it.
    xdo key End
    expect_within 5 "the new stamp is used from the bar: its text is on the clipboard" \
        clipboard_is $'first line\r\nsecond line'

    # The session ending (SIGTERM) closes the bar as 終 would: its place is kept.
    rm -f "$APP/stamp.ini"
    kill -TERM "$P"
    expect_within 5 "SIGTERM ends the program with status 0" ended_with "$P" 0
    expect "and it has saved its place first" placement_file_sound "$APP/stamp.ini"
}

echo "mokulo end-to-end test on display $DISPLAY, work folder $WORK"
started_ms=$(now_ms)
test_bar
test_editor
test_alarm
elapsed=$((($(now_ms) - started_ms) / 1000))
if [ "$FAILED" -ne 0 ]; then
    dump_logs bar.log second.log bar-again.log editor.log alarm.log
fi
echo "(took ${elapsed}s)"
finish
[ "$FAILED" -eq 0 ]
