#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# End-to-end: no text is lost. stamp.dat edited by another program while the
# bar runs shows in its list and arms its alarms; 削除 puts the body file
# into the desktop's trash; stamp.dat edited while the editor is open gets
# the editor's changes on top, and nothing is lost.
#
# Usage: nothing_lost_test.sh MOKULO_EXECUTABLE FIXTURE_FOLDER
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards.
set -euo pipefail

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
begin_scenario nothing-lost "$@"

EDITOR_TITLE="スタンプデータの登録・変更・削除 "
ALARM_TITLE="◆ ご主人様　お時間でございます ◆"
# Places in the editor's window, from its layout in twips (15 a pixel).
EDITOR_ROW0=(100 12)
EDITOR_DELETE=(580 70)
EDITOR_CLOSE=(580 98)

# stamp_dat TITLE NUMBER ...: writes stamp.dat in the index writer's form, in
# Shift-JIS, as another program would (written in place, not replaced).
stamp_dat() {
    while [ $# -gt 0 ]; do
        printf '%s\r\n %s \r\n' "$1" "$2"
        shift 2
    done | iconv -f UTF-8 -t CP932 >"$APP/stamp.dat"
}

scenario() {
    local APP="$WORK/app" P lib BAR EDITOR home="$WORK/home" trash
    lib=$(find_faketime)
    if [ -z "$lib" ]; then
        fail "libfaketime is installed (needed to bring an alarm's minute near)"
        return
    fi
    mkdir -p "$APP/data" "$home/.local/share"
    cp "$BIN" "$APP/mokulo"
    APP=$(cd "$APP" && pwd -P)
    trash="$home/.local/share/Trash"
    stamp_dat "first" 1
    printf 'first body\r\n' >"$APP/data/stp00001.txt"

    # The clock starts 14 seconds before noon and runs on in real time; the
    # home, and so the trash, is one of our own.
    start_mokulo_at P bar "$APP" "2025-08-30 11:59:46" HOME="$home" \
        XDG_DATA_HOME="$home/.local/share"
    await_bar BAR "$P" bar.log "the bar starts" || return 0
    expect_within 5 "the caption becomes the clock" caption_is_clock "$BAR"

    # Another program rewrites stamp.dat: a new first stamp and an alarm.
    printf 'outside body\r\n' >"$APP/data/stp00011.txt"
    stamp_dat "外の一番" 11 "12:00 外から足した知らせ" 12 "first" 1
    sleep 2
    click_at "$BAR" "$BAR_ROW_X" "${BAR_ROW_Y[0]}"
    expect_within 3 "within 2 s the list shows the outside version: its first row is the new stamp" \
        clipboard_is "outside body"
    expect_within 15 "the alarm the outside version added rings at 12:00" \
        found_window "$P" "$ALARM_TITLE"
    local alarm
    alarm=$(window_titled "$P" "$ALARM_TITLE")
    if [ -n "$alarm" ]; then
        activate "$alarm"
        xdo key Return
        expect_within 5 "OK closes the alarm window" window_gone "$alarm"
    fi

    # 削除 of the new first stamp: its body goes to the trash, whole.
    activate "$BAR"
    click_at "$BAR" "${BAR_REGISTER[@]}" # 登
    expect_within 10 "登 opens the editor" found_window "$P" "$EDITOR_TITLE"
    EDITOR=$(window_titled "$P" "$EDITOR_TITLE")
    [ -n "$EDITOR" ] || return
    click_at "$EDITOR" "${EDITOR_ROW0[@]}"
    click_at "$EDITOR" "${EDITOR_DELETE[@]}"
    expect_within 3 "削除 puts the body file into the trash" \
        file_is "$trash/files/stp00011.txt" "outside body"
    not_in_data() {
        if [ -e "$APP/data/stp00011.txt" ]; then
            DETAIL="data/stp00011.txt is still there"
            return 1
        fi
    }
    expect "and takes it from the data folder" not_in_data
    restorable() {
        if ! grep -qxF "Path=$APP/data/stp00011.txt" "$trash/info/stp00011.txt.trashinfo" 2>/dev/null; then
            DETAIL="trashinfo: [$(tr '\n' '|' <"$trash/info/stp00011.txt.trashinfo" 2>/dev/null)]"
            return 1
        fi
    }
    expect "its .trashinfo names where it came from, so the file manager can restore it" restorable

    # Changed outside while the editor is open (another machine of a synced
    # folder adds a stamp to the version the editor opened with), then 終了:
    # the editor's deletion goes onto that version, without a box.
    stamp_dat "外の一番" 11 "12:00 外から足した知らせ" 12 "first" 1 "while editing" 21
    sleep 1
    click_at "$EDITOR" "${EDITOR_CLOSE[@]}"
    expect_within 5 "終了 closes the editor" window_gone "$EDITOR"
    printf '12:00 外から足した知らせ\r\n 12 \r\nfirst\r\n 1 \r\nwhile editing\r\n 21 \r\n' |
        iconv -f UTF-8 -t CP932 >"$WORK/merged"
    expect "stamp.dat holds the outside stamp and lacks the one the editor deleted" \
        same_bytes "$APP/stamp.dat" "$WORK/merged"
    no_copy() {
        if [ -n "$(find "$APP" -maxdepth 1 -name 'stamp.dat.*.txt')" ]; then
            DETAIL="found: $(find "$APP" -maxdepth 1 -printf '%f ')"
            return 1
        fi
    }
    expect "nothing needed keeping beside it" no_copy
    no_box() {
        if [ -n "$(window_titled "$P" Stamp)" ]; then
            DETAIL="a box is shown"
            return 1
        fi
    }
    expect "no box is shown (2 s)" holds_for 2 no_box
    expect "the bar runs on" running "$P"
    stop_process "$P"
}

scenario
end_scenario bar.log
