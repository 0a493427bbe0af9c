#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# End-to-end: another user on the same machine can neither let a second bar
# run for a folder nor stall a running bar. The bar runs as root; the other
# user is nobody (setpriv), whose processes are the lock test's helper:
# - it squats the abstract socket name an earlier program took as its lock,
#   a first bar starts, the squatter ends, and a second bar for the folder is
#   still refused; what the bar holds is the lock file the README names;
# - it connects over and over to every socket name the bar listens on (and
#   to that old name, should it listen on none), and meanwhile the bar's
#   clock keeps ticking;
# - in a folder everyone may write (mode 1777) where root's bar keeps its
#   stamps, it puts a link to a file of root's in place of a body: the editor
#   says it does not follow it, and 変更登録 leaves root's file as it was;
# - its own bar and root's, on one folder, quit at the same moment, and both
#   save their place.
#
# Usage: other_user_test.sh MOKULO_EXECUTABLE FIXTURE_FOLDER LOCK_HOLDER
#   LOCK_HOLDER is the lock test's helper (tests/platform/lock_holder.cpp).
# Exits 77 (skipped), saying why, where it cannot act as another user (not
# root, no setpriv, or nobody may not run the helper).
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards.
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 MOKULO_EXECUTABLE FIXTURE_FOLDER LOCK_HOLDER" >&2
    exit 2
fi
HOLDER=$(readlink -f "$3")
OTHER_USER=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: acting as another user (nobody) needs root"
    exit 77
fi
if ! command -v setpriv >/dev/null; then
    echo "skipped: setpriv is missing (util-linux)"
    exit 77
fi
if ! "${OTHER_USER[@]}" test -x "$HOLDER"; then
    echo "skipped: nobody may not run $HOLDER (a folder on its way is closed to others)"
    exit 77
fi

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
begin_scenario other-user "$1" "$2"

# other_user_says PIDVAR NAME WORD ARGS...: the helper started as nobody with
# ARGS, its output in $WORK/NAME.out; true once it has said WORD.
other_user_says() {
    local -n other_pid=$1
    local out="$WORK/$2.out" word=$3
    shift 3
    # The helper holds on until its input closes: a pipe kept open here.
    if [ -z "${KEEP_OPEN:-}" ]; then
        mkfifo "$WORK/keep-open"
        exec {KEEP_OPEN}<>"$WORK/keep-open"
    fi
    "${OTHER_USER[@]}" "$HOLDER" "$@" <&"$KEEP_OPEN" >"$out" 2>&1 &
    other_pid=$!
    started "$other_pid"
    # shellcheck disable=SC2317  # called through poll
    said() { grep -qx "$word" "$out"; }
    if ! poll 10 said; then
        DETAIL="it said [$(tr '\n' ' ' <"$out")]"
        return 1
    fi
}

# new_app NAME: a copy of the program in an empty folder of its own,
# $WORK/NAME; its canonical path in APP.
new_app() {
    APP="$WORK/$1"
    mkdir "$APP"
    cp "$BIN" "$APP/mokulo"
    APP=$(cd "$APP" && pwd -P)
}

# The abstract name an earlier program bound as root's lock for folder $1.
old_lock_name() {
    echo "@mokulo-0-$(printf '%s' "$1" | sha256sum | cut -c1-32)"
}

# The lock file for folder $1 as the README gives it.
documented_lock_file() {
    local base=/run/user/0
    if [ ! -d "$base" ] || [ -L "$base" ] || [ "$(stat -c %u "$base")" != 0 ]; then
        base="$(getent passwd 0 | cut -d: -f6)/.cache"
    fi
    echo "$base/mokulo/$(printf '%s' "$1" | sha256sum | cut -c1-32).lock"
}

# held FILE: the file is there and another open file cannot lock it.
held() {
    if [ ! -f "$1" ]; then
        DETAIL="$1 is missing"
        return 1
    fi
    if flock -n "$1" true; then
        DETAIL="$1 is not locked"
        return 1
    fi
}

# listened_names PID: the Unix socket names the process listens on, one a
# line (abstract ones begin with @).
listened_names() {
    local inodes flags inode path
    inodes=" $(find "/proc/$1/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null |
        sed 's/^socket:\[\([0-9]*\)\]$/\1/' | tr '\n' ' ')"
    # Flag 10000 (hex) marks a listening socket.
    while read -r _ _ _ flags _ _ inode path; do
        if [[ $flags =~ ^[0-9A-Fa-f]+$ ]] && ((16#$flags & 0x10000)) &&
            [[ $inodes == *" $inode "* ]] && [ -n "$path" ]; then
            echo "$path"
        fi
    done < <(tail -n +2 /proc/net/unix)
}

# clock_ticked LOG MARK: a clock caption has been shown since MARK.
clock_ticked() {
    if ! captions_since "$1" "$2" | grep -qE "$CLOCK_RE"; then
        DETAIL="captions logged since: [$(captions_since "$1" "$2" | tr '\n' '|')]"
        return 1
    fi
}

squatted_then_second_start() {
    local APP P1 P2 BAR SQUATTER box lock_file
    new_app squatted
    expect "another user squats the name an earlier bar took as its lock" \
        other_user_says SQUATTER squatter squatting --squat-listening 0 "$APP"
    start_mokulo P1 first "$APP"
    await_bar BAR "$P1" first.log "the first bar starts while the name is squatted" || return
    pass "the first bar starts while the name is squatted"

    lock_file=$(documented_lock_file "$APP")
    expect "the bar holds the lock file the README names ($lock_file)" held "$lock_file"
    cannot_take() {
        if "${OTHER_USER[@]}" flock -n "$lock_file" true 2>/dev/null; then
            DETAIL="nobody locked $lock_file"
            return 1
        fi
    }
    expect "another user can neither make nor lock that file" cannot_take

    stop_process "$SQUATTER"
    start_mokulo P2 second "$APP"
    expect_within 15 "after the squatter ends, a second bar for the folder shows its box (\"Mokulo\")" \
        found_window "$P2" "Mokulo"
    box=$(window_titled "$P2" "Mokulo")
    if [ -n "$box" ]; then
        activate "$box"
        xdo key Return
    fi
    expect_within 5 "the refused second bar ends with status 0" ended_with "$P2" 0
    expect "the first bar goes on running" running "$P1"
    stop_process "$P1"
}

flooded_clock() {
    local APP P1 BAR names name round mark flooders=()
    new_app flooded
    start_mokulo P1 flooded "$APP"
    await_bar BAR "$P1" flooded.log "a bar starts for the flood" || return
    start_caption_log "$BAR" "$WORK/flooded-captions.log"
    expect_within 5 "the clock ticks before the flood" two_clocks "$WORK/flooded-captions.log" 0

    names=$(listened_names "$P1")
    if [ -z "$names" ]; then
        echo "note: the bar listens on no socket name; another user connects to the old lock name"
        names=$(old_lock_name "$APP")
    else
        echo "note: the bar listens on: $(echo "$names" | tr '\n' ' ')"
    fi
    for round in 1 2 3; do
        # shellcheck disable=SC2086  # one argument a name
        expect "another user floods the names with connections (process $round)" \
            other_user_says "flooders[$round]" "flooder-$round" flooding --flood $names
    done
    for round in 1 2 3 4; do
        mark=$(log_mark "$WORK/flooded-captions.log")
        expect_within 2 "during the flood the clock ticks within 2 s (look $round)" \
            clock_ticked "$WORK/flooded-captions.log" "$mark"
    done
    for name in "${flooders[@]}"; do
        stop_process "$name"
    done
    expect "the flooded bar goes on running" running "$P1"
}

EDITOR_TITLE="スタンプデータの登録・変更・削除 "

# Files of the shared folders: nobody must reach them, and writes there
# as root or as nobody.
shared_work() {
    chmod 711 "$WORK"
}

links_in_shared_folder() {
    local dir="$WORK/shared" secret="$WORK/secret" P BAR EDITOR
    shared_work
    mkdir -m 1777 "$dir" "$dir/data"
    chmod 1777 "$dir" "$dir/data"
    mkdir -m 700 "$secret"
    printf 'root only\r\n' >"$secret/root.txt"
    cp "$secret/root.txt" "$WORK/root-before.txt"
    printf 'first\r\n 1 \r\nsecond\r\n 2 \r\n' >"$dir/stamp.dat"
    printf 'first body\r\n' >"$dir/data/stp00001.txt"
    printf 'second body\r\n' | "${OTHER_USER[@]}" tee "$dir/data/stp00002.txt" >/dev/null
    start_mokulo_on P shared "$dir"
    await_bar BAR "$P" shared.log "root's bar starts on the shared folder" || return 0

    expect "another user puts a link to a file of root's in place of data/stp00002.txt" \
        "${OTHER_USER[@]}" ln -sf "$secret/root.txt" "$dir/data/stp00002.txt"
    activate "$BAR"
    click_at "$BAR" "${BAR_REGISTER[@]}" # 登
    expect_within 10 "登 opens the editor" found_window "$P" "$EDITOR_TITLE"
    EDITOR=$(window_titled "$P" "$EDITOR_TITLE")
    [ -n "$EDITOR" ] || return 0
    click_at "$EDITOR" 100 29 # the second row
    expect_within 5 "choosing that stamp shows a box (\"Mokulo\")" found_window "$P" Mokulo
    expect "the box names the file and says the link is not followed" box_says "$P" Mokulo \
        "「$dir/data/stp00002.txt」" "シンボリックリンクなので、たどりませんでした"
    close_box "$P" Mokulo
    click_at "$EDITOR" 200 330 # the body box
    xdo key ctrl+a
    xdo type --delay 40 "written by root"
    click_at "$EDITOR" 580 42 # 変更登録
    sleep 1
    close_box "$P" Mokulo
    expect "root's file keeps its bytes after 変更登録" same_bytes "$secret/root.txt" \
        "$WORK/root-before.txt"
    click_at "$EDITOR" 580 98 # 終了
    poll 5 window_gone "$EDITOR" || close_box "$P" Mokulo
    expect "and after 終了" same_bytes "$secret/root.txt" "$WORK/root-before.txt"
    stop_process "$P"
}

# Root's bar and another user's on one folder (0777) end at the same moment,
# three times: each saves its place among its own user's settings, without a
# box that it could not, and neither writes into the shared folder.
two_users_quit_together() {
    local dir="$WORK/together" home="$WORK/nobody-home" round P1 P2 RUN_AS=()
    # shellcheck disable=SC2034  # filled by await_bar
    local BAR1 BAR2
    shared_work
    mkdir -m 777 "$dir"
    chmod 777 "$dir"
    mkdir -m 700 "$home" "$home/runtime"
    chown -R nobody:nogroup "$home"
    for round in 1 2 3; do
        start_mokulo_on P1 "together-root-$round" "$dir"
        await_bar BAR1 "$P1" "together-root-$round.log" "root's bar starts (round $round)" ||
            return 0
        RUN_AS=("${OTHER_USER[@]}")
        CWD=$home start_mokulo_on P2 "together-nobody-$round" "$dir" HOME="$home" \
            XDG_RUNTIME_DIR="$home/runtime"
        RUN_AS=()
        await_bar BAR2 "$P2" "together-nobody-$round.log" \
            "another user's bar starts on the same folder (round $round)" || return 0
        sleep 1
        kill -TERM "$P1" "$P2"
        both_ended() { process_ended "$P1" && process_ended "$P2"; }
        poll 5 both_ended || true
        expect "round $round: root's bar shows no box (that it could not save)" no_box "$P1"
        expect "round $round: nor does the other user's" no_box "$P2"
        saved_quietly() {
            local said
            said=$(grep -h "保存できませんでした" "$WORK/together-"*"-$round.log" || true)
            if [ -n "$said" ]; then
                DETAIL="$said"
                return 1
            fi
        }
        expect "round $round: neither says 「stamp.ini」を保存できませんでした" saved_quietly
        expect "round $round: root's bar ends with status 0" ended_with "$P1" 0
        expect "round $round: the other user's bar ends with status 0" ended_with "$P2" 0
        expect "round $round: the other user's place is a whole file among its settings" \
            placement_file_sound "$(place_file "$home/.config" "$dir")"
        expect "round $round: neither writes stamp.ini into the shared folder" \
            test ! -e "$dir/stamp.ini"
        stop_process "$P1"
        stop_process "$P2"
    done
}

# no_box PID: the process shows no message box; one that is there is read.
no_box() {
    local box
    box=$(window_titled "$1" Mokulo)
    if [ -n "$box" ]; then
        DETAIL="a box says [$(box_text "$box" | tr '\n' '|')]"
        return 1
    fi
}

squatted_then_second_start
flooded_clock
links_in_shared_folder
two_users_quit_together
end_scenario first.log second.log flooded.log shared.log together-root-1.log \
    together-nobody-1.log
