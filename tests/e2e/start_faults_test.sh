#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# End-to-end: what a start, a new stamp and 削除 must never write over or
# leave behind, with the bar started on its own data folder (--data-dir):
# - a data folder with bodies but no stamp.dat keeps every body and lists
#   them after the defaults, and says so once;
# - a stamp.dat that is there but cannot be read (a dangling link, a loop of
#   links) ends the start with its reason, and nothing is written;
# - 新規登録 passes over a body file that is there already;
# - 削除 on a new account puts the body into the home's trash, not into the
#   current folder;
# - a start that fails (a read-only folder, one that cannot be made) ends
#   with a status that is not 0.
#
# Usage: start_faults_test.sh MOKULO_EXECUTABLE FIXTURE_FOLDER
# The read-only folder is a tmpfs mounted here, which needs root: elsewhere
# that part is left out, saying why, and the script ends with 77 (skipped)
# unless a check failed.
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards.
set -euo pipefail

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
begin_scenario start-faults "$@"

EDITOR_TITLE="スタンプデータの登録・変更・削除 "
# Places in the editor's window, from its layout in twips (15 a pixel).
EDITOR_ROW0=(100 12)
EDITOR_TITLE_BOX=(390 130)
EDITOR_BODY_BOX=(200 330)
EDITOR_ADD=(580 14)
EDITOR_DELETE=(580 70)
EDITOR_CLOSE=(580 98)
SKIPPED=""

# sjis TEXT: TEXT in Shift-JIS, each line ending in CR LF.
sjis() {
    printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932
}

no_box() {
    if [ -n "$(window_titled "$1" "$2")" ]; then
        DETAIL="a box \"$2\" is shown"
        return 1
    fi
}

ended_not_zero() {
    local status=0
    if ! process_ended "$1"; then
        DETAIL="process $1 is still running"
        return 1
    fi
    wait "$1" 2>/dev/null || status=$?
    if [ "$status" -eq 0 ]; then
        DETAIL="exit status 0"
        return 1
    fi
}

# listing DIR: every entry with its kind, size, link target and checksum.
listing() {
    (
        cd "$1"
        find . -mindepth 1 -printf '%P %y %s %l\n' | LC_ALL=C sort
        find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r md5sum
    )
}

same_listing() {
    local now
    now=$(listing "$1")
    if [ "$now" != "$2" ]; then
        DETAIL="before: [$(tr '\n' '|' <<<"$2")] now: [$(tr '\n' '|' <<<"$now")]"
        return 1
    fi
}

# open_editor PID BAR: 登, and the editor's window in EDITOR.
open_editor() {
    activate "$2"
    click_at "$2" "${BAR_REGISTER[@]}" # 登
    expect_within 10 "登 opens the editor" found_window "$1" "$EDITOR_TITLE"
    EDITOR=$(window_titled "$1" "$EDITOR_TITLE")
    [ -n "$EDITOR" ]
}

# 1. Bodies in data/ and no stamp.dat: they stay as they are and join the list.
found_bodies() {
    local dir="$WORK/found" P BAR i titles expected
    local first_lines=("買い物メモ" "会議の議事録（火曜）" "ＴＯＤＯ" "宛先: 山田様" "ソ能表")
    mkdir -p "$dir/data" "$WORK/found-before"
    for i in 1 2 3 4 5; do
        sjis "${first_lines[i - 1]}" "本文 $i の二行目" >"$dir/data/stp0000$i.txt"
        cp "$dir/data/stp0000$i.txt" "$WORK/found-before/"
    done
    start_mokulo_on P found "$dir"
    expect_within 15 "a start that finds 5 bodies and no stamp.dat says so in a box (\"Mokulo\")" \
        found_window "$P" Mokulo
    expect "the box names their count (「5 件」)" box_says "$P" Mokulo "5 件"
    close_box "$P" Mokulo
    await_bar BAR "$P" found.log "the bar starts after the box" || return 0
    expect "no second box follows (2 s)" holds_for 2 no_box "$P" Mokulo
    for i in 1 2 3 4 5; do
        expect "data/stp0000$i.txt is unchanged, byte for byte" \
            same_bytes "$dir/data/stp0000$i.txt" "$WORK/found-before/stp0000$i.txt"
    done
    titles=$(iconv -f CP932 -t UTF-8 "$dir/stamp.dat" | tr -d '\r' | sed -n 'p;n' | tr '\n' '|')
    expected=$(iconv -f CP932 -t UTF-8 "$FIXTURES/default_stamp.dat" | tr -d '\r' | sed -n 'p;n' |
        tr '\n' '|')
    expected+=$(printf '%s|' "${first_lines[@]}")
    titles_are() {
        if [ "$titles" != "$expected" ]; then
            DETAIL="titles are [$titles], expected [$expected]"
            return 1
        fi
    }
    expect "the list is the 4 defaults, then the found stamps titled by their first lines" titles_are

    # Row by row with the keys, from row 3 (the mail address; row 1 would run
    # a stamp.txt that is not there): rows 5 to 9 give the found texts.
    activate "$BAR"
    click_at "$BAR" "$BAR_ROW_X" "${BAR_ROW_Y[2]}"
    xdo key Down
    for i in 1 2 3 4 5; do
        xdo key Down
        expect_within 3 "row $((i + 4)) puts the text of stp0000$i.txt on the clipboard" \
            clipboard_is "${first_lines[i - 1]}"$'\r\n'"本文 $i の二行目"
    done
    click_at "$BAR" "${BAR_QUIT[@]}"
    expect_within 5 "終 ends the program with status 0" ended_with "$P" 0
}

# 2. A stamp.dat that is there but cannot be read: the start ends, saying why,
# and writes nothing.
unreadable_index() {
    local case dir before P reason
    for case in dangling loop; do
        dir="$WORK/unreadable-$case"
        mkdir "$dir"
        if [ "$case" = dangling ]; then
            ln -s /media/mokulo-e2e-absent/stamp.dat "$dir/stamp.dat"
            reason="No such file or directory"
        else
            ln -s stamp.dat.other "$dir/stamp.dat"
            ln -s stamp.dat "$dir/stamp.dat.other"
            reason="Too many levels of symbolic links"
        fi
        before=$(listing "$dir")
        start_mokulo_on P "unreadable-$case" "$dir"
        expect_within 15 "stamp.dat as a $case link: a box is shown (\"Mokulo\")" \
            found_window "$P" Mokulo
        expect "the box names the file and why ($reason)" box_says "$P" Mokulo \
            "「$dir/stamp.dat」を読み込めませんでした" "$reason"
        close_box "$P" Mokulo
        expect_within 5 "after OK the program ends with a status that is not 0" ended_not_zero "$P"
        expect "nothing is written in the folder (no data/, no stamp.ini)" same_listing "$dir" "$before"
    done
}

# 3. 新規登録 passes over a body file that is there but not in stamp.dat.
add_passes_over() {
    local dir="$WORK/add" P BAR EDITOR number
    mkdir -p "$dir/data"
    sjis "一番" " 1 " "二番" " 2 " >"$dir/stamp.dat"
    sjis "一番の本文" >"$dir/data/stp00001.txt"
    sjis "二番の本文" >"$dir/data/stp00002.txt"
    sjis "誰かの文章、一覧にはまだない" "二行目" >"$dir/data/stp00003.txt"
    cp "$dir/data/stp00003.txt" "$WORK/stp00003-before.txt"
    start_mokulo_on P add "$dir"
    await_bar BAR "$P" add.log "the bar starts for 新規登録" || return 0
    open_editor "$P" "$BAR" || return 0
    click_at "$EDITOR" "${EDITOR_TITLE_BOX[@]}"
    xdo type --delay 40 "e2e new"
    click_at "$EDITOR" "${EDITOR_BODY_BOX[@]}"
    xdo type --delay 40 "new body"
    click_at "$EDITOR" "${EDITOR_ADD[@]}"
    sleep 1
    click_at "$EDITOR" "${EDITOR_CLOSE[@]}"
    expect_within 5 "終了 closes the editor" window_gone "$EDITOR"
    expect "data/stp00003.txt is unchanged, byte for byte" \
        same_bytes "$dir/data/stp00003.txt" "$WORK/stp00003-before.txt"
    # The new stamp is stamp.dat's last record: its title, then its number.
    number=$(tail -n 1 "$dir/stamp.dat" | tr -dc '0-9')
    new_stamp_listed() {
        local title
        title=$(tail -n 2 "$dir/stamp.dat" | head -n 1 | tr -d '\r')
        if [ "$title" != "e2e new" ] || [ -z "$number" ] || [ "$((10#$number))" -le 3 ]; then
            DETAIL="stamp.dat ends with [$(tail -n 2 "$dir/stamp.dat" | tr '\r\n' '  ')]"
            return 1
        fi
    }
    expect "stamp.dat lists the new stamp under a number of its own, past 3" new_stamp_listed
    if [ -n "$number" ]; then
        expect "its body is in its own file" \
            file_is "$dir/data/stp$(printf '%05d' "$((10#$number))").txt" "new body"
    fi
    click_at "$BAR" "${BAR_QUIT[@]}"
    expect_within 5 "終 ends the program with status 0" ended_with "$P" 0
}

# 7. 削除 on a new account (no ~/.local/share, XDG_DATA_HOME unset), started
# from an empty folder: the body goes to the home's trash and nowhere else.
trash_on_new_account() {
    local dir="$WORK/trash" home="$WORK/trash-home" cwd="$WORK/trash-cwd" P BAR EDITOR
    local body="捨てる本文 $RANDOM$RANDOM"
    mkdir -p "$dir/data" "$home" "$cwd"
    sjis "捨てる" " 1 " "残す" " 2 " >"$dir/stamp.dat"
    sjis "$body" >"$dir/data/stp00001.txt"
    sjis "残す本文" >"$dir/data/stp00002.txt"
    CWD=$cwd start_mokulo_on P trash "$dir" -u XDG_DATA_HOME HOME="$home"
    await_bar BAR "$P" trash.log "the bar starts for 削除" || return 0
    open_editor "$P" "$BAR" || return 0
    click_at "$EDITOR" "${EDITOR_ROW0[@]}"
    click_at "$EDITOR" "${EDITOR_DELETE[@]}"
    sleep 1
    click_at "$EDITOR" "${EDITOR_CLOSE[@]}"
    expect_within 5 "終了 closes the editor" window_gone "$EDITOR"
    gone_from_data() {
        if [ -e "$dir/data/stp00001.txt" ]; then
            DETAIL="data/stp00001.txt is still there"
            return 1
        fi
    }
    expect "削除 takes the body from the data folder" gone_from_data
    expect "the current folder stays empty" only_entries "$cwd" ""
    # Every file under the work folder that holds the body, logs aside.
    only_in_trash() {
        local found
        found=$(LC_ALL=C grep -rlF --exclude='*.log' "$(sjis "$body" | head -c -2)" "$WORK" | tr '\n' ' ')
        if [ -n "$found" ] && [ "$found" != "$home/.local/share/Trash/files/stp00001.txt " ]; then
            DETAIL="the body is in: $found"
            return 1
        fi
    }
    expect "the body is in ~/.local/share/Trash/files, or gone, and nowhere else" only_in_trash
    click_at "$BAR" "${BAR_QUIT[@]}"
    expect_within 5 "終 ends the program with status 0" ended_with "$P" 0
}

# 8. A start that fails ends with a status that is not 0.
READ_ONLY=""
on_cleanup() {
    if [ -n "$READ_ONLY" ]; then
        umount "$READ_ONLY" 2>/dev/null || umount -l "$READ_ONLY" 2>/dev/null || true
    fi
}

failed_starts() {
    local P dir="$WORK/read-only"
    : >"$WORK/plain-file"
    start_mokulo_on P under-file "$WORK/plain-file/stamps"
    # A box may say why first.
    # shellcheck disable=SC2317  # called through poll
    box_or_end() { [ -n "$(window_titled "$P" Mokulo)" ] || process_ended "$P"; }
    poll 15 box_or_end || true
    close_box "$P" Mokulo
    expect_within 5 "--data-dir under a regular file: the program ends with a status that is not 0" \
        ended_not_zero "$P"

    mkdir "$dir"
    if [ "$(id -u)" -ne 0 ]; then
        SKIPPED+=" the read-only folder (mounting a tmpfs needs root);"
        return 0
    fi
    if ! mount -t tmpfs -o size=1m,mode=755 mokulo-e2e "$dir" 2>"$WORK/mount.log"; then
        SKIPPED+=" the read-only folder (mount refused: $(head -n 1 "$WORK/mount.log"));"
        return 0
    fi
    READ_ONLY=$dir
    if ! mount -o remount,ro "$dir" 2>"$WORK/mount.log"; then
        SKIPPED+=" the read-only folder (remount refused: $(head -n 1 "$WORK/mount.log"));"
        return 0
    fi
    start_mokulo_on P read-only "$dir"
    expect_within 15 "--data-dir on a read-only mount: a box is shown (\"Mokulo\")" \
        found_window "$P" Mokulo
    close_box "$P" Mokulo
    expect_within 5 "after OK the program ends with a status that is not 0" ended_not_zero "$P"
}

found_bodies
unreadable_index
add_passes_over
trash_on_new_account
failed_starts
if [ -n "$SKIPPED" ] && [ "$FAILED" -eq 0 ]; then
    echo "skipped:$SKIPPED"
    finish
    exit 77
fi
end_scenario found.log unreadable-dangling.log unreadable-loop.log add.log trash.log \
    under-file.log read-only.log
