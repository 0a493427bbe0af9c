#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# End-to-end: the editor behind 登: a stamp typed in, stored on 終了, used from the
# bar, and SIGTERM saving the place as 終 does.
#
# Usage: editor_test.sh MOKULO_EXECUTABLE FIXTURE_FOLDER
#   FIXTURE_FOLDER holds default_stamp.dat and default_stp00004.txt.
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards.
set -euo pipefail

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
begin_scenario editor "$@"

test_editor() {
    local APP="$WORK/editor" BAR EDITOR P
    local editor_title="スタンプデータの登録・変更・削除 "
    mkdir "$APP"
    cp "$BIN" "$APP/mokulo"
    APP=$(cd "$APP" && pwd -P)
    start_mokulo P editor "$APP"
    await_bar BAR "$P" editor.log "the bar starts for the editor case" || return 0

    activate "$BAR"
    click_at "$BAR" "${BAR_REGISTER[@]}" # 登
    expect_within 10 "登 opens the editor \"$editor_title\"" found_window "$P" "$editor_title"
    EDITOR=$(window_titled "$P" "$editor_title")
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
        local body
        body=$(new_body_file "$APP") || {
            DETAIL="no new body file in data/"
            return 1
        }
        file_is "$body" $'first line\r\nsecond line'
    }
    expect_within 5 "新規登録 writes the new stamp's body file at once" body_written
    local number=0 body
    if body=$(new_body_file "$APP"); then
        number=$(body_number "$body")
    fi
    click_at "$EDITOR" 580 98 # 終了
    expect_within 5 "終了 closes the editor" window_gone "$EDITOR"
    # The first run's bare digits come back in the index writer's form.
    {
        LC_ALL=C sed 's/^\([1-4]\)\r$/ \1 \r/' "$FIXTURES/default_stamp.dat"
        printf 'e2e stamp\r\n %d \r\n' "$number"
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

test_editor
end_scenario editor.log
