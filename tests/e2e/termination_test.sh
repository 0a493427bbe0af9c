#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# End-to-end: the system ending the program (SIGTERM, SIGHUP at logging out)
# while the editor is open keeps the editor's work as 終了 would and the
# bar's place; when nothing can be saved the program still ends, saying why on
# standard error and in no box; a second signal ends it at once.
#
# Usage: termination_test.sh MOKULO_EXECUTABLE FIXTURE_FOLDER
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards.
set -euo pipefail

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
begin_scenario termination "$@"

EDITOR_TITLE="スタンプデータの登録・変更・削除 "
# Places in the editor's window, from its layout in twips (15 a pixel).
EDITOR_ROW0=(100 12)
EDITOR_ADD=(580 14)
EDITOR_DELETE=(580 70)
EDITOR_TITLE_BOX=(390 130)

# A home of our own, so that 削除's trash is ours too, and the bar's place.
HOME_DIR="$WORK/home"
SETTINGS="$HOME_DIR/.config"
mkdir -p "$HOME_DIR/.local/share"

# start_on PIDVAR NAME: the program on the data folder $WORK/NAME (made on
# its first start), its standard output in NAME.log and its standard error in
# NAME.err, and waits for its bar, which goes into BAR.
start_on() {
    local -n start_pid=$1
    local name=$2
    (cd "$WORK/cwd" && exec env PATH="$WORK/bin:$PATH" HOME="$HOME_DIR" \
        XDG_DATA_HOME="$HOME_DIR/.local/share" XDG_CONFIG_HOME="$SETTINGS" \
        "$BIN" --data-dir "$WORK/$name") \
        >"$WORK/$name.log" 2>"$WORK/$name.err" &
    start_pid=$!
    started "$start_pid"
    await_bar BAR "$start_pid" "$name.err" "the bar starts on $name" || return 1
}

# open_editor PID: 登, and the editor's window into EDITOR.
open_editor() {
    activate "$BAR"
    click_at "$BAR" "${BAR_REGISTER[@]}"
    poll 10 found_window "$1" "$EDITOR_TITLE" || {
        fail "登 opens the editor${DETAIL:+: $DETAIL}"
        return 1
    }
    EDITOR=$(window_titled "$1" "$EDITOR_TITLE")
}

# add_stamp FOLDER TITLE: a new stamp typed in and 新規登録; true once its
# body file (one beside the four first-run stamps') is written.
add_stamp() {
    click_at "$EDITOR" "${EDITOR_TITLE_BOX[@]}"
    xdo type --delay 40 "$2"
    click_at "$EDITOR" "${EDITOR_ADD[@]}"
    poll 5 new_body_file "$1" >/dev/null || {
        fail "新規登録 writes the body file of \"$2\""
        return 1
    }
}

index_lists() {
    if ! grep -qaxF "$2"$'\r' "$1/stamp.dat" 2>/dev/null; then
        DETAIL="stamp.dat holds [$(iconv -f CP932 -t UTF-8 "$1/stamp.dat" | tr '\r\n' '  ')]"
        return 1
    fi
}

index_lacks_first_default() {
    # The first default stamp is "Mokulo使い方", body file number 1.
    if grep -qa -e '^Mokulo' -e $'^ 1 \r$' "$1/stamp.dat" 2>/dev/null ||
        [ "$(wc -l <"$1/stamp.dat")" -ne 6 ]; then
        DETAIL="stamp.dat holds [$(iconv -f CP932 -t UTF-8 "$1/stamp.dat" | tr '\r\n' '  ')]"
        return 1
    fi
}

no_windows() {
    if [ -n "$(visible_windows "$1")" ]; then
        DETAIL="windows shown: $(describe_windows "$1" | tr '\n\t' '; ')"
        return 1
    fi
}

stderr_says() {
    if ! grep -q "$2" "$WORK/$1.err"; then
        DETAIL="standard error: [$(tr '\n' '|' <"$WORK/$1.err")]"
        return 1
    fi
}

# (a) 新規登録, then SIGTERM: stamp.dat lists the new stamp.
test_add_then_term() {
    local P BAR EDITOR dir="$WORK/add" place
    place=$(place_file "$SETTINGS" "$dir")
    start_on P add || return 0
    open_editor "$P" || return 0
    add_stamp "$dir" "signal stamp" || return 0
    rm -f "$place"
    kill -TERM "$P"
    expect_within 5 "SIGTERM with the editor open ends the program with status 0" \
        ended_with "$P" 0
    expect "stamp.dat lists the stamp added in the editor" index_lists "$dir" "signal stamp"
    expect "and the bar's place is saved, in this machine's own file" placement_file_sound "$place"
    expect "and not in the data folder" [ ! -e "$dir/stamp.ini" ]
}

# (b) 削除, then SIGHUP: stamp.dat no longer lists the stamp in the trash.
test_delete_then_hup() {
    local P BAR EDITOR dir="$WORK/delete"
    start_on P delete || return 0
    open_editor "$P" || return 0
    click_at "$EDITOR" "${EDITOR_ROW0[@]}"
    click_at "$EDITOR" "${EDITOR_DELETE[@]}"
    if ! poll 5 test ! -e "$dir/data/stp00001.txt"; then
        fail "削除 takes the first stamp's body file away"
        return 0
    fi
    kill -HUP "$P"
    expect_within 5 "SIGHUP with the editor open ends the program with status 0" \
        ended_with "$P" 0
    expect "stamp.dat no longer lists the deleted stamp" index_lacks_first_default "$dir"
}

# (c) The data folder renamed away with unsaved work in the editor, and the
# folder of the bar's place blocked by a file, then SIGTERM: the program ends
# at once with status 1 and says why on stderr.
test_folder_gone() {
    local P BAR EDITOR dir="$WORK/gone" places place
    place=$(place_file "$SETTINGS" "$dir")
    places=$(dirname "$place")
    start_on P gone || return 0
    open_editor "$P" || return 0
    add_stamp "$dir" "lost stamp" || return 0
    mv "$dir" "$dir-away"
    mv "$places" "$places-away"
    printf 'not a folder\n' >"$places"
    kill -TERM "$P"
    expect_within 5 "with the data folder gone, SIGTERM still ends the program, with status 1" \
        ended_with "$P" 1
    expect "no window is left" no_windows "$P"
    expect "standard error says stamp.dat could not be saved" \
        stderr_says gone "stamp\.dat」を保存できませんでした"
    expect "and so for the bar's place" stderr_says gone "$(basename "$place")」を保存できませんでした"
    rm "$places"
    mv "$places-away" "$places"
}

# (d) A second signal before the program could act on the first ends it at
# once, as that signal would without a handler: nothing more is saved. The
# program is stopped meanwhile, so both signals wait for it.
test_second_signal() {
    local P BAR dir="$WORK/second" before status=0 place
    place=$(place_file "$SETTINGS" "$dir")
    start_on P second || return 0
    expect "the first start keeps the bar's place in this machine's own file" \
        placement_file_sound "$place"
    before=$(file_stamp "$place")
    sleep 1.1 # a save now would show in the file's time
    kill -STOP "$P"
    kill -TERM "$P"
    kill -HUP "$P"
    kill -CONT "$P"
    if ! poll 3 process_ended "$P"; then
        fail "a second signal ends the program at once"
        return 0
    fi
    wait "$P" 2>/dev/null || status=$?
    by_a_signal() {
        if [ "$status" != 143 ] && [ "$status" != 129 ]; then
            DETAIL="exit status $status"
            return 1
        fi
    }
    expect "a second signal ends the program at once, by that signal (status 128 + its number)" \
        by_a_signal
    expect "without saving anything more" unchanged "$place" "$before"
}

test_add_then_term
test_delete_then_hup
test_folder_gone
test_second_signal
end_scenario add.err delete.err gone.err second.err
