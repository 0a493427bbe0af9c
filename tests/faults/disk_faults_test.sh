#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The real bar on a disk that refuses writes: its folder lies on a small
# tmpfs, which is then filled up or made read-only. Adding a stamp, closing
# the editor and quitting must each say in a message box that a file could
# not be saved, and every file must stay byte for byte as it was.
#
# Usage: disk_faults_test.sh MOKULO_EXECUTABLE
# Mounting needs root or a user namespace (unshare -rm). Where the machine
# allows neither, the script says why and exits with 77: skipped.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 MOKULO_EXECUTABLE" >&2
    exit 2
fi
BIN=$(readlink -f "$1")
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SKIPPED=77

# The mounts are made in a mount namespace of the test's own where one can be
# had, so that none outlives it, not even when it is killed.
if [ "${MOKULO_FAULTS_OWN_MOUNTS:-0}" != 1 ]; then
    if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
        exec env MOKULO_FAULTS_OWN_MOUNTS=1 unshare -m bash "$0" "$@"
    elif unshare -rm true 2>/dev/null; then
        exec env MOKULO_FAULTS_OWN_MOUNTS=1 unshare -rm bash "$0" "$@"
    fi
fi

export LC_ALL=C.UTF-8
# shellcheck source=../e2e/e2e_lib.sh
source "$HERE/../e2e/e2e_lib.sh"
# shellcheck source=fault_helpers.sh
source "$HERE/fault_helpers.sh"
require_tools Xvfb openbox xdotool xprop xwininfo xmessage iconv sha256sum mount umount \
    timeout stdbuf
make_work mokulo-disk-faults

MOUNTS=()
on_cleanup() {
    local i
    for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do
        umount "${MOUNTS[i]}" 2>/dev/null || umount -l "${MOUNTS[i]}" 2>/dev/null || true
    done
}

# set_read_only ro|rw DIR: inside a user namespace only the mount point's
# own flag can be changed (a bind remount), not the file system's.
set_read_only() {
    mount -o "remount,$1" "$2" 2>/dev/null || mount -o "remount,bind,$1" "$2"
}

skip() {
    echo "SKIPPED: $1"
    echo "Full and read-only disks were not tried on this machine."
    FINISHED=1
    exit "$SKIPPED"
}

# Can a tmpfs be mounted, and made read-only, here?
mkdir "$WORK/probe"
if ! why=$(mount -t tmpfs -o size=64k tmpfs "$WORK/probe" 2>&1); then
    skip "cannot mount a tmpfs as $(id -un) (uid $(id -u)): $why"
fi
MOUNTS+=("$WORK/probe")
if ! why=$(set_read_only ro "$WORK/probe" 2>&1); then
    skip "cannot remount a tmpfs read-only: $why"
fi

start_display

# Room for the program and its stamps, and little more.
DISK_MB=$(($(stat -c %s "$BIN") / 1048576 + 2))
EDITOR_TITLE="スタンプデータの登録・変更・削除 "

# make_app_disk DIR: a tmpfs at DIR holding the program and two stamps. The
# index is in the editor's own form, so closing the editor unchanged writes
# the same bytes again.
make_app_disk() {
    mkdir "$1"
    mount -t tmpfs -o "size=${DISK_MB}m,mode=0755" tmpfs "$1"
    MOUNTS+=("$1")
    cp "$BIN" "$1/mokulo"
    mkdir "$1/data"
    cp932 $'Alpha\r\n 1 \r\nベータ\r\n 2 \r\n' >"$1/stamp.dat"
    printf 'alpha\r\n' >"$1/data/stp00001.txt"
    cp932 $'べーた\r\n' >"$1/data/stp00002.txt"
    printf ' 1500 \r\n 3000 \r\n 1000 \r\n 3405 \r\n' >"$1/stamp.ini"
}

# writes_fail DIR: a page's worth of bytes cannot be written there.
writes_fail() {
    local written=0
    if head -c 4096 /dev/zero 2>/dev/null >"$1/write-probe"; then
        written=1
    fi
    rm -f "$1/write-probe" 2>/dev/null || true
    if [ "$written" = 1 ]; then
        DETAIL="a file could still be written in $1 ($(df -k "$1" | tail -n 1))"
        return 1
    fi
}

# break_disk full|read-only DIR, heal_disk full|read-only DIR
break_disk() {
    if [ "$1" = full ]; then
        # Large blocks first, then single pages for what is left.
        dd if=/dev/zero of="$2/filler" bs=64k 2>/dev/null || true
        dd if=/dev/zero of="$2/filler" bs=4k oflag=append conv=notrunc 2>/dev/null || true
    else
        set_read_only ro "$2"
    fi
}

heal_disk() {
    if [ "$1" = full ]; then
        rm -f "$2/filler"
    else
        set_read_only rw "$2"
    fi
}

# disk_case full|read-only
disk_case() {
    local mode=$1 APP="$WORK/$1" P BAR EDITOR before
    echo "--- a $mode disk"
    make_app_disk "$APP"
    start_mokulo P "$mode" "$APP"
    await_bar BAR "$P" "$mode.log" "$mode: the bar starts" || return 0
    expect_within 5 "$mode: the bar's caption becomes the clock" caption_is_clock "$BAR"
    before=$(folder_manifest "$APP")

    break_disk "$mode" "$APP"
    expect "$mode: no file can be written on the disk now" writes_fail "$APP"
    expect "$mode: the running bar writes nothing and shows no box (2 s)" holds_for 2 no_box "$P"

    # Adding a stamp writes its body at once, and cannot.
    activate "$BAR"
    click_at "$BAR" "${BAR_REGISTER[@]}" # 登
    expect_within 10 "$mode: 登 opens the editor" found_window "$P" "$EDITOR_TITLE"
    EDITOR=$(window_titled "$P" "$EDITOR_TITLE")
    if [ -z "$EDITOR" ]; then
        stop_process "$P"
        return
    fi
    click_at "$EDITOR" 390 130 # the title box
    xdo type --delay 40 "new stamp"
    click_at "$EDITOR" 200 330 # the body box
    xdo type --delay 40 "new body"
    click_at "$EDITOR" 580 14 # 新規登録
    expect_box "$P" "$mode: 新規登録 cannot write the body"
    expect "$mode: after the failed 新規登録 every file is as before, and no new one" \
        manifest_is "$APP" "$before"

    # Changing a stamp rewrites its body, and cannot; its title stays too.
    click_at "$EDITOR" 100 12 # the list's top row
    click_at "$EDITOR" 390 130
    xdo key ctrl+a
    xdo type --delay 40 "Changed"
    click_at "$EDITOR" 580 42 # 変更登録
    expect_box "$P" "$mode: 変更登録 cannot rewrite the body"
    if [ "$mode" = read-only ]; then
        # Deleting removes the body at once, and cannot on a read-only disk.
        # (A full disk still lets a file go.)
        click_at "$EDITOR" 100 12
        click_at "$EDITOR" 580 70 # 削除
        expect_box "$P" "$mode: 削除 cannot remove the body"
    fi
    expect "$mode: after the failed changes every file is as before" manifest_is "$APP" "$before"

    # Closing the editor writes stamp.dat, and cannot: the editor stays. A
    # move is a change that only stamp.dat holds (a close that changed
    # nothing writes nothing).
    click_at "$EDITOR" 100 12   # the list's top row
    click_at "$EDITOR" 462 42   # ↓下に移動
    click_at "$EDITOR" 580 98 # 終了
    expect_box "$P" "$mode: 終了 cannot save stamp.dat"
    expect "$mode: the editor stays open, its work kept (1 s)" \
        holds_for 1 found_window "$P" "$EDITOR_TITLE"
    expect "$mode: after the failed 終了 every file is as before" manifest_is "$APP" "$before"

    # With room again the editor closes without a word, and the stamps it
    # saves are those it had: the failed changes left no trace. (The moved
    # stamp goes back up first, so the table is as it was.)
    heal_disk "$mode" "$APP"
    click_at "$EDITOR" 462 14   # ↑上に移動, the moved row still selected
    click_at "$EDITOR" 580 98 # 終了
    expect_within 5 "$mode: once the disk takes writes again, 終了 closes the editor" \
        window_gone "$EDITOR"
    expect "$mode: ... and shows no box (1 s)" holds_for 1 no_box "$P"
    expect "$mode: ... and stamp.dat is written byte for byte as it was" \
        manifest_is "$APP" "$before"

    # Quitting saves stamp.ini, and cannot; the program ends all the same.
    # Rolled down first, the bar has a place to save.
    break_disk "$mode" "$APP"
    activate "$BAR"
    double_click_at "$BAR" "$BAR_ROW_X" "${BAR_ROW_Y[1]}"
    sleep 1
    click_at "$BAR" "${BAR_QUIT[@]}" # 終
    expect_box "$P" "$mode: 終 cannot save stamp.ini"
    expect_within 5 "$mode: after that box the program ends, with status 0" ended_with "$P" 0
    expect "$mode: stamp.ini and every other file are as before" manifest_is "$APP" "$before"
}

echo "mokulo on full and read-only disks, display $DISPLAY, work folder $WORK"
disk_case full
disk_case read-only
if [ "$FAILED" -ne 0 ]; then
    dump_logs full.log read-only.log
fi
finish
[ "$FAILED" -eq 0 ]
