#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# End-to-end: an alarm on a faked clock that reaches 12:00 a few seconds after the
# start: its window on top, once, then the date alarm of the same minute.
#
# Usage: alarm_test.sh MOKULO_EXECUTABLE FIXTURE_FOLDER
#   FIXTURE_FOLDER holds default_stamp.dat and default_stp00004.txt.
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards.
set -euo pipefail

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
begin_scenario alarm "$@"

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

    # A Saturday; the clock starts at 11:59:55 and runs on in real time.
    start_mokulo_at PA alarm "$APP" "2025-08-30 11:59:55"
    await_bar BAR "$PA" alarm.log "the bar window appears under the faked clock" || return 0
    start_caption_log "$BAR" "$log"
    faked_clock() {
        local clock
        clock=$(latest_clock "$log")
        [ -n "$clock" ] || { DETAIL="no clock caption yet"; return 1; }
        if ! [[ $clock == *"  11:59:5"?"  2025/08/30(土)" ]] &&
            ! [[ $clock == *"  12:00:0"?"  2025/08/30(土)" ]]; then
            DETAIL="caption [$clock]"
            return 1
        fi
    }
    expect_within 5 "the clock shows the faked time on a Saturday (土)" faked_clock

    expect_within 15 "at 12:00 the alarm window \"$title\" appears" found_window "$PA" "$title"
    alarm=$(window_titled "$PA" "$title")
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
    expect "the alarm window stays on top" property_has "$alarm" _NET_WM_STATE _NET_WM_STATE_ABOVE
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
    # exactly_one_new_alarm IDS...: one alarm window besides those.
    exactly_one_new_alarm() {
        local new
        new=$(alarm_windows_besides "$@")
        if [ "$(wc -w <<<"$new")" -ne 1 ]; then
            DETAIL="new alarm windows: [$new]"
            return 1
        fi
    }
    expect_within 5 "then the date alarm of the same minute rings, in one window" \
        exactly_one_new_alarm "$alarm"
    local dated
    dated=$(alarm_windows_besides "$alarm")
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
        local clock
        clock=$(latest_clock "$log")
        if ! [[ $clock == *"  12:00:"* ]]; then
            DETAIL="the clock read [$clock], past the alarms' minute, so the checks above prove less"
            return 1
        fi
    }
    expect "the alarm checks ran within the alarms' minute" still_that_minute
    expect "the program goes on running after the alarm" running "$PA"
    stop_process "$PA"
}

test_alarm
end_scenario alarm.log alarm-captions.log
