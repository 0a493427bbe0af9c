#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# End-to-end: several monitors. A bar dragged onto the second monitor starts
# there again; with that monitor unplugged it starts on the first. The
# monitors are RandR outputs of an Xorg on the dummy driver, switched on and
# off with xrandr as a monitor is plugged in or out.
#
# Usage: several_screens_test.sh MOKULO_EXECUTABLE FIXTURE_FOLDER
# Exits 77 (skipped), saying why, where no Xorg can be started (not root, or
# no dummy driver).
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: a private Xorg needs root"
    exit 77
fi
if ! command -v Xorg >/dev/null || ! command -v xrandr >/dev/null ||
    ! compgen -G "/usr/lib/xorg/modules/drivers/dummy_drv.so" >/dev/null; then
    echo "skipped: Xorg, its dummy driver or xrandr is missing (scripts/install-deps.sh test)"
    exit 77
fi

export E2E_SERVER=xorg-dummy
# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
begin_scenario several-screens "$@"

# Each monitor 1024 × 768 pixels; the second to the right of the first.
SCREEN_W=1024
SCREEN_H=768

plug_second_monitor() {
    xrandr --newmode mokulo-1024 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync \
        2>/dev/null || true
    xrandr --addmode DUMMY1 mokulo-1024 2>/dev/null || true
    xrandr --output DUMMY1 --mode mokulo-1024 --right-of DUMMY0
}

unplug_second_monitor() {
    xrandr --output DUMMY1 --off
    xrandr --fb "${SCREEN_W}x${SCREEN_H}"
}

monitors() {
    xrandr --listmonitors | tail -n +2 | tr -s ' \n' ' '
}

# start_bar LOGNAME: the bar in $APP again; sets P1 and BAR.
start_bar() {
    start_mokulo P1 "$1" "$APP"
    await_bar BAR "$P1" "$1.log" "the bar window appears ($1)" || return 1
}

scenario() {
    local APP P1 BAR l t w h saved
    plug_second_monitor
    echo "monitors: $(monitors)"
    start_first_bar bar || return
    expect_within 5 "the caption becomes the clock" caption_is_clock "$BAR"
    read -r l t w h <<<"$(outer_geometry "$BAR")"
    on_first_monitor() {
        local l t w h
        read -r l t w h <<<"$(outer_geometry "$BAR")"
        if [ "$l" -lt 0 ] || [ "$t" -lt 0 ] || [ $((l + w)) -gt "$SCREEN_W" ] ||
            [ $((t + h)) -gt "$SCREEN_H" ]; then
            DETAIL="the bar is [$l $t $w $h]"
            return 1
        fi
    }
    expect "a first start places it on the first monitor ($l $t $w $h)" on_first_monitor

    # Dragged by its caption strip onto the second monitor, then 終.
    drag "$BAR" 120 10 900 100
    expect_within 3 "a drag on the strip takes it onto the second monitor" \
        geometry_is "$BAR" $((l + 900)) $((t + 100)) 227 67
    click_at "$BAR" "${BAR_QUIT[@]}"
    expect_within 5 "終 ends the program" ended_with "$P1" 0
    saved="$((l + 900)) $((t + 100)) 227 67"
    # shellcheck disable=SC2086
    expect "stamp.ini keeps the place on the second monitor" \
        placement_matches "$APP/stamp.ini" $saved

    start_bar bar-again || return
    # shellcheck disable=SC2086
    expect_within 3 "started again, it stands on the second monitor where it was left" \
        geometry_is "$BAR" $saved
    click_at "$BAR" "${BAR_QUIT[@]}"
    expect_within 5 "終 ends it again" ended_with "$P1" 0

    unplug_second_monitor
    echo "monitors: $(monitors)"
    start_bar bar-one-monitor || return
    # Beyond the desktop's right edge now: pulled back onto it, its right
    # edge on the first monitor's.
    expect_within 3 "with the second monitor unplugged it starts on the first, at its right edge" \
        geometry_is "$BAR" $((SCREEN_W - 227)) $((t + 100)) 227 67
    expect "and the bar runs" running "$P1"
    stop_process "$P1"
}

scenario
end_scenario bar.log bar-again.log bar-one-monitor.log
