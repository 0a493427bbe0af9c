#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# End-to-end: the bar as a screen reader finds it over AT-SPI, on a session
# bus of its own with the accessibility bus: a frame, every control named,
# and a row whose first action uses its stamp, the body on the clipboard.
#
# Usage: screen_reader_test.sh MOKULO_EXECUTABLE FIXTURE_FOLDER
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards.
# Ends with 77 (skipped) where the AT-SPI packages are not installed.
set -euo pipefail

here=$(dirname "${BASH_SOURCE[0]}")
if ! command -v dbus-run-session >/dev/null || [ ! -x /usr/libexec/at-spi-bus-launcher ] ||
    ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "skipped: dbus-run-session, at-spi2-core or python3-pyatspi is missing" \
        "(scripts/install-deps.sh test installs them)"
    exit 77
fi
# The whole test runs inside a session bus of its own, which ends with it.
if [ -z "${MOKULO_E2E_SESSION_BUS:-}" ]; then
    exec env MOKULO_E2E_SESSION_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
session_bus=$DBUS_SESSION_BUS_ADDRESS

# shellcheck source=e2e_lib.sh
source "$here/e2e_lib.sh"
begin_scenario screen_reader "$@"
# The display leaves the program no session bus; this test gives it one.
export DBUS_SESSION_BUS_ADDRESS=$session_bus

atspi() {
    # Debian's own Python, which python3-pyatspi is for.
    timeout 20 /usr/bin/python3 "$here/atspi_bar.py" "$@"
}

# shellcheck disable=SC2317  # called through poll
bus_ready() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1
}

# shellcheck disable=SC2317  # called through poll
bar_on_bus() {
    atspi "$P1" tree >"$WORK/tree.txt" 2>"$WORK/atspi.log"
}

# shellcheck disable=SC2317  # called through expect
window_is_frame() {
    local role
    role=$(head -n 1 "$WORK/tree.txt" | cut -f 1)
    if [ "$role" != frame ]; then
        DETAIL="the window's role is [$role]"
        return 1
    fi
}

# shellcheck disable=SC2317  # called through expect
every_control_named() {
    # Fillers are the bare surfaces that hold the controls, not controls.
    local unnamed
    unnamed=$(awk -F '\t' '$1 != "filler" && $2 == "" { print $3 }' "$WORK/tree.txt")
    if [ -n "$unnamed" ]; then
        DETAIL="no name: $(echo "$unnamed" | tr '\n' ' ')"
        return 1
    fi
}

# shellcheck disable=SC2317  # called through expect
tree_has() {
    if ! cut -f 1,2 "$WORK/tree.txt" | grep -qxF "$1"; then
        DETAIL="not in the tree: [$1]; it holds $(cut -f 1,2 "$WORK/tree.txt" | tr '\t\n' ': ')"
        return 1
    fi
}

scenario() {
    # shellcheck disable=SC2034  # BAR: set by start_first_bar
    local BAR P1 action
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/atspi-bus.log" 2>&1 &
    started $!
    poll 10 bus_ready || give_up "the AT-SPI bus did not start: $(cat "$WORK/atspi-bus.log")"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    start_first_bar bar || return
    expect_within 20 "the bar is on the AT-SPI bus" bar_on_bus
    expect "the bar's window is a frame" window_is_frame
    expect "every control of the bar has a name" every_control_named
    expect "the tree holds 登 by its name" tree_has $'push button\tスタンプの登録・変更・削除'
    expect "the tree holds the list" tree_has $'list\tスタンプ'
    expect "the tree holds the last stamp's row" tree_has $'list item\t>>引用符追加'

    # Row 2 of a first start: a plain stamp, its body the maker's address.
    : | xclip -selection clipboard -i
    action=$(atspi "$P1" press 2 2>>"$WORK/atspi.log" || true)
    echo "row 2's first action: [$action]"
    expect_within 5 "row 2's first action puts its body on the clipboard" \
        clipboard_is "mokulo@vorkel.example"
    # Row 1 is a GO stamp: the same action opens its address, as a click does.
    atspi "$P1" press 1 >/dev/null 2>>"$WORK/atspi.log" || true
    expect_within 5 "row 1's first action puts its body on the clipboard" \
        clipboard_is "GO http://www.vorkel.example/"
}

scenario
end_scenario bar.log atspi.log atspi-bus.log
