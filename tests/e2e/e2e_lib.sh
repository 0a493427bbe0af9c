# shellcheck shell=bash
# Shared by the scripts that drive the real bar on a private X display:
# bookkeeping of checks and started processes, the display with its window
# manager, and helpers for windows, clicks, the clipboard, captions and files.
#
# Source it after `set -euo pipefail`, with BIN set to the program when the
# script has one already. It sets the EXIT trap; a script that has more to
# undo defines on_cleanup, which runs after the started processes are stopped
# and before the work folder goes.
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards; a
# script with a switch of its own sets KEEP_WORK from it after sourcing.

# ---------------------------------------------------------------------------
# Bookkeeping: results, started processes, clean-up.

PASSED=0
FAILED=0
DETAIL=""
STARTED=()  # every process this script started, killed in reverse on exit
WORK=""
KEEP_WORK=${MOKULO_E2E_KEEP:-0}

pass() {
    PASSED=$((PASSED + 1))
    echo "ok   - $1"
}

fail() {
    FAILED=$((FAILED + 1))
    echo "FAIL - $1"
}

# expect DESCRIPTION PREDICATE [ARGS...]: one check. A predicate that fails
# leaves in DETAIL what it saw, so the failure says more than "no".
expect() {
    local what=$1
    shift
    DETAIL=""
    if "$@"; then
        pass "$what"
    else
        fail "$what${DETAIL:+: $DETAIL}"
    fi
}

# expect_within SECONDS DESCRIPTION PREDICATE [ARGS...]: as expect, but polls
# the predicate until it holds or the time runs out.
expect_within() {
    local limit=$1 what=$2
    shift 2
    DETAIL=""
    if poll "$limit" "$@"; then
        pass "$what"
    else
        fail "$what (waited ${limit}s)${DETAIL:+: $DETAIL}"
    fi
}

now_ms() {
    local t=${EPOCHREALTIME/./}
    echo $((t / 1000))
}

# poll SECONDS PREDICATE [ARGS...]: true as soon as the predicate holds.
poll() {
    local limit=$1
    shift
    local deadline=$(($(now_ms) + limit * 1000))
    while :; do
        if "$@"; then
            return 0
        fi
        if [ "$(now_ms)" -ge "$deadline" ]; then
            return 1
        fi
        sleep 0.05
    done
}

# holds_for SECONDS PREDICATE [ARGS...]: true if the predicate holds at every
# look during the whole time.
holds_for() {
    local limit=$1
    shift
    local deadline=$(($(now_ms) + limit * 1000))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        if ! "$@"; then
            return 1
        fi
        sleep 0.1
    done
}

started() {
    STARTED+=("$1")
}

process_ended() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null || true)
    [ -z "$state" ] || [[ $state == Z* ]]
}

# Ends one process that this script started: politely, then firmly.
stop_process() {
    local pid=$1
    kill "$pid" 2>/dev/null || return 0
    poll 3 process_ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# The closing line, printed once.
FINISHED=0
finish() {
    FINISHED=1
    echo "$PASSED passed, $FAILED failed"
}

cleanup() {
    local status=$? i
    if [ "$FINISHED" = 0 ]; then
        # A command that failed outside any check ended the script (set -e):
        # the last check printed above shows where.
        fail "the script stopped early (status $status), after the last check above"
        finish
    fi
    for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do
        stop_process "${STARTED[i]}"
    done
    # A script may undo more of its own (say, mounts) before the folder goes.
    if declare -F on_cleanup >/dev/null; then
        on_cleanup || true
    fi
    if [ -n "$WORK" ] && [ -d "$WORK" ]; then
        if [ "$KEEP_WORK" = 1 ]; then
            echo "work folder kept: $WORK"
        else
            rm -rf "$WORK"
        fi
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# give_up MESSAGE: a failure after which nothing else can be checked.
give_up() {
    fail "$1"
    finish
    exit 1
}

# require_tools TOOL...: fails the script when one of them is missing, or
# when BIN is set and names no program. A script that builds its program
# later calls it with BIN empty.
require_tools() {
    local tool missing=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    if [ ${#missing[@]} -ne 0 ]; then
        give_up "missing tools: ${missing[*]} (scripts/install-deps.sh test installs them)"
    fi
    if [ -n "${BIN:-}" ] && [ ! -x "$BIN" ]; then
        give_up "no program at $BIN"
    fi
}

# make_work NAME: the work folder, WORK, under the temp folder.
make_work() {
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    WORK=$(cd "$WORK" && pwd -P)
}

# ---------------------------------------------------------------------------
# A private X display with a window manager, and a clean environment for the
# program: a private XDG_RUNTIME_DIR, and no session bus or session manager.
# (Its single-instance lock is kept per folder, so a bar the developer has
# running elsewhere is no matter.)

SCREEN_W=1280
SCREEN_H=1024
# The window manager: openbox unless E2E_WM names metacity, icewm or i3.
E2E_WM=${E2E_WM:-openbox}

start_window_manager() {
    case "$E2E_WM" in
        openbox) openbox --sm-disable ;;
        metacity) metacity --sm-disable --no-composite ;;
        icewm) icewm ;;
        i3)
            # A config of its own: no bar, no config wizard, and tiling as it
            # comes (windows tile unless they ask to float).
            printf '# i3 config file (v4)\nfont pango:monospace 8\n' >"$WORK/i3.config"
            i3 -c "$WORK/i3.config"
            ;;
        *) give_up "unknown window manager $E2E_WM" ;;
    esac
}

# start_x_server [TAG]: the X server, which writes its display number to
# $WORK/displayTAG (its output to $WORK/xserverTAG.log): Xvfb with
# one screen, or with E2E_SERVER=xorg-dummy a real Xorg on the dummy driver,
# whose RandR outputs (DUMMY0, DUMMY1, …) can be switched on and off as
# monitors are plugged in and out (Xvfb's Xinerama screens are no monitors
# to RandR, nor so to Qt). Xorg needs root; a script that wants it checks.
start_x_server() {
    local tag=${1:-}
    if [ "${E2E_SERVER:-xvfb}" = xorg-dummy ]; then
        cat >"$WORK/xorg.conf" <<'XORG'
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
EndSection
Section "Device"
    Identifier "card"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "card"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 2048 768
    EndSubSection
EndSection
XORG
        Xorg -displayfd 3 -config "$WORK/xorg.conf" -noreset -nolisten tcp -novtswitch \
            -sharevts -keeptty -logfile "$WORK/xorg$tag.log" \
            3>"$WORK/display$tag" >"$WORK/xserver$tag.log" 2>&1 &
    else
        Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp \
            3>"$WORK/display$tag" >"$WORK/xserver$tag.log" 2>&1 &
    fi
    started $!
}

# open_display TAG: an X server with its window manager, ready for windows;
# sets DISPLAY to it. TAG tells its files apart from another display's
# (empty for the first): $WORK/displayTAG, xserverTAG.log, <wm>TAG.log.
open_display() {
    local tag=$1 attempt probe wm_ready
    start_x_server "$tag"
    # shellcheck disable=SC2317  # called through poll
    display_known() { [ -s "$WORK/display$tag" ] && grep -q '^[0-9]\+$' "$WORK/display$tag"; }
    poll 15 display_known || give_up "the X server did not start: $(cat "$WORK/xserver$tag.log")"
    DISPLAY=":$(cat "$WORK/display$tag")"
    export DISPLAY

    start_window_manager >"$WORK/$E2E_WM$tag.log" 2>&1 &
    started $!
    # A window manager announces itself before it has finished starting (openbox
    # does), and a window mapped in that gap now and then stays unmanaged and
    # unmapped for good. So probe windows are put up, each replaced after a
    # while, until one is managed (given WM_STATE); only then is the window
    # manager ready for the program.
    # shellcheck disable=SC2317  # called through poll
    probe_managed() {
        local w
        w=$(xdotool search --name '^mokulo-e2e-probe$' 2>/dev/null | head -n 1 || true)
        [ -n "$w" ] && xprop -id "$w" WM_STATE 2>/dev/null | grep -q 'window state'
    }
    wm_ready=0
    for attempt in 1 2 3 4 5 6 7 8; do
        xmessage -title mokulo-e2e-probe probe >/dev/null 2>&1 &
        probe=$!
        started "$probe"
        if poll 2 probe_managed; then
            wm_ready=1
        fi
        stop_process "$probe"
        if [ "$wm_ready" = 1 ]; then
            [ "$attempt" -gt 1 ] && echo "note: the window manager managed probe window $attempt"
            break
        fi
    done
    [ "$wm_ready" = 1 ] ||
        give_up "$E2E_WM did not start managing windows: $(cat "$WORK/$E2E_WM$tag.log")"

    # The first key xdotool types comes from the server's test keyboard, whose
    # keymap is not the core keyboard's: the server then tells every client
    # the keyboard map changed, and openbox, busy re-grabbing its bindings,
    # now and then lets that very key (an Alt+F4) pass. A Shift typed here,
    # where no window listens, makes that switch before any key that counts.
    xdotool key shift 2>/dev/null || echo "note: xdotool could not type on display $DISPLAY"
}

start_display() {
    mkdir -m 700 "$WORK/runtime"
    export XDG_RUNTIME_DIR="$WORK/runtime"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER

    open_display ""

    # No browser here: a stand-in for the desktop's opener writes down what it
    # was asked to open, so a GO stamp can be checked without opening anything.
    mkdir "$WORK/bin"
    cat >"$WORK/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$WORK/opened.log"
EOF
    chmod +x "$WORK/bin/xdg-open"
    : >"$WORK/opened.log"

    # The program is started from a folder of its own, so that files it wrongly
    # put into the current folder instead of beside itself show up.
    mkdir "$WORK/cwd"
}

# begin_scenario NAME MOKULO_EXECUTABLE FIXTURE_FOLDER: what every scenario of
# the end-to-end test does first: BIN and FIXTURES, the tools, a work folder
# and a display with its window manager.
begin_scenario() {
    if [ $# -ne 3 ]; then
        echo "usage: $0 MOKULO_EXECUTABLE FIXTURE_FOLDER" >&2
        exit 2
    fi
    BIN=$(readlink -f "$2")
    # shellcheck disable=SC2034  # the scenario's
    FIXTURES=$(readlink -f "$3")
    # Captions, titles and file bodies are compared as UTF-8 text.
    export LC_ALL=C.UTF-8
    require_tools Xvfb "$E2E_WM" xdotool xclip xprop xwininfo xmessage iconv cmp stdbuf timeout dpkg
    make_work "mokulo-e2e-$1"
    start_display
    echo "mokulo end-to-end: $1, on display $DISPLAY, work folder $WORK"
}

# end_scenario LOG...: the logs shown when a check failed, the closing line,
# and the status.
end_scenario() {
    if [ "$FAILED" -ne 0 ]; then
        dump_logs "$@"
    fi
    finish
    [ "$FAILED" -eq 0 ]
}

# start_first_bar NAME: a copy of the program in an empty folder of its own,
# $WORK/NAME, started. The scenario's fixture: sets APP (the folder), P1 (the
# process) and BAR (its window), which the caller declares local.
start_first_bar() {
    APP="$WORK/$1"
    mkdir "$APP"
    cp "$BIN" "$APP/mokulo"
    APP=$(cd "$APP" && pwd -P)
    start_mokulo P1 "$1" "$APP"
    await_bar BAR "$P1" "$1.log" "the bar window appears after a first start" || return 1
    pass "the bar window appears after a first start"
}

# await_bar BARVAR PID LOGNAME WHAT [SECONDS]: waits (20 s unless told) for
# the process's window and puts it into BARVAR; when none comes, fails WHAT
# with what the program said (its LOGNAME) and is false.
await_bar() {
    local -n bar_out=$1
    if ! wait_for_window "$2" "${5:-20}"; then
        fail "$4"
        explain_no_window "$2" "$3"
        return 1
    fi
    # shellcheck disable=SC2034  # a name for the caller's variable
    bar_out=$(first_window "$2")
}

# start_mokulo_at PIDVAR LOGNAME FOLDER TIME [VAR=VALUE...]: as start_mokulo,
# with the wall clock starting at TIME ("2025-08-30 11:59:55") and running on
# in real time (libfaketime; the caller has found it with find_faketime). The
# monotonic clock stays real, so the program's timers keep their pace. A
# sanitizer build insists on its runtime being the first library loaded; the
# preloaded libfaketime comes before it and only wraps clock calls, so that
# check is turned off for this one start (other builds ignore it).
start_mokulo_at() {
    local pid_var=$1 log_name=$2 app_folder=$3 at=$4
    shift 4
    start_mokulo "$pid_var" "$log_name" "$app_folder" LD_PRELOAD="$(find_faketime)" \
        FAKETIME="@$at" FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$@"
}

# start_mokulo PIDVAR LOGNAME FOLDER [VAR=VALUE...]: starts FOLDER/mokulo with
# its output in $WORK/LOGNAME.log and puts its process id into PIDVAR. (Not
# printed: the process must be started by this shell, not a subshell, so that
# it is stopped on exit.)
start_mokulo() {
    local -n pid_out=$1
    local name=$2 folder=$3
    shift 3
    (cd "$WORK/cwd" && exec env PATH="$WORK/bin:$PATH" "$@" "$folder/mokulo") \
        >"$WORK/$name.log" 2>&1 &
    pid_out=$!
    started "$pid_out"
}

# start_mokulo_on PIDVAR LOGNAME DATA_FOLDER [SETTING...]: BIN started on the
# data folder (--data-dir), as start_mokulo starts a copy. It runs from $CWD
# ($WORK/cwd unless set) as the user RUN_AS names (a command such as setpriv
# with its options; this one unless set); the settings are env's (VAR=VALUE,
# -u NAME).
start_mokulo_on() {
    local -n on_pid=$1
    local name=$2 folder=$3
    shift 3
    (cd "${CWD:-$WORK/cwd}" && exec ${RUN_AS[@]+"${RUN_AS[@]}"} env "$@" PATH="$WORK/bin:$PATH" \
        "$BIN" --data-dir "$folder") >"$WORK/$name.log" 2>&1 &
    on_pid=$!
    started "$on_pid"
}

# find_faketime: the path of libfaketime, or nothing when it is missing.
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

# ---------------------------------------------------------------------------
# Windows, captions and the clipboard.

visible_windows() {
    xdotool search --onlyvisible --pid "$1" 2>/dev/null || true
}

window_name() {
    timeout 5 xdotool getwindowname "$1" 2>/dev/null || true
}

# Each visible window of a process as "id<TAB>title".
describe_windows() {
    local w
    for w in $(visible_windows "$1"); do
        printf '%s\t%s\n' "$w" "$(window_name "$w")"
    done
}

# windows_named PID TITLE: ids of the visible windows with exactly that title.
windows_named() {
    local w
    for w in $(visible_windows "$1"); do
        [ "$(window_name "$w")" = "$2" ] && echo "$w"
    done
    return 0
}

# window_titled PID TITLE: the first visible window with exactly that title.
window_titled() {
    windows_named "$1" "$2" | head -n 1
}

# found_window PID TITLE: true when such a window is shown.
found_window() {
    if [ -z "$(window_titled "$1" "$2")" ]; then
        DETAIL="windows shown: $(describe_windows "$1" | tr '\n\t' '; ')"
        return 1
    fi
}

# first_window PID: the process's first visible window.
first_window() {
    visible_windows "$1" | head -n 1
}

# wait_for_window PID SECONDS: true once the process shows a window; gives up
# at once if the process ends.
window_or_end() {
    [ -n "$(first_window "$1")" ] || process_ended "$1"
}
wait_for_window() {
    poll "$2" window_or_end "$1" && [ -n "$(first_window "$1")" ]
}

window_gone() {
    if xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; then
        DETAIL="window $1 is still shown, titled [$(window_name "$1")]"
        return 1
    fi
}

activate() {
    timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
}

# focus WINDOW: activates it and waits, for up to 3 s, until it holds the
# keyboard too, so that a key the window manager acts on (Alt+F4) goes to it:
# a window just mapped or resized may be active before X gives it the focus.
focus() {
    local _
    for _ in $(seq 15); do
        activate "$1"
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.2
    done
    echo "note: window $1 did not take the keyboard focus"
}

# Places in the bar's window, in pixels: under its caption strip (3 pixels of
# border and 19 of strip), 登 and 終 on the left, and the list's rows, about
# 17 pixels each, right of them.
# shellcheck disable=SC2034  # used by the scripts that source this
{
    BAR_REGISTER=(14 32)
    BAR_QUIT=(14 52)
    BAR_ROW_X=60
    BAR_ROW_Y=(30 47 60 81)
}

# Two clicks closer in time than the double-click interval would make a
# double-click, which rolls the bar down; single clicks keep apart.
LAST_CLICK_MS=0
keep_clicks_apart() {
    local gap
    gap=$(($(now_ms) - LAST_CLICK_MS))
    if [ "$gap" -lt 700 ]; then
        sleep "0.$(printf '%03d' $((700 - gap)))"
    fi
}

# The pointer is moved on its own, and moved again if xdotool trips over a
# window that vanishes under the pointer meanwhile (the frame of a box just
# closed), so that the click itself is made exactly once.
point_at() {
    local _
    for _ in 1 2 3; do
        if xdotool mousemove --window "$1" "$2" "$3" 2>>"$WORK/xdotool.log"; then
            return 0
        fi
        sleep 0.2
    done
    echo "note: could not move the pointer to $2,$3 of window $1"
}

# xdo ARGS...: one xdotool action, made once; a failure is noted and left to
# the checks that follow.
xdo() {
    xdotool "$@" 2>>"$WORK/xdotool.log" || echo "note: xdotool $* failed"
}

click_at() {
    keep_clicks_apart
    point_at "$1" "$2" "$3"
    xdo click 1
    LAST_CLICK_MS=$(now_ms)
}

double_click_at() {
    keep_clicks_apart
    point_at "$1" "$2" "$3"
    xdo click --repeat 2 --delay 80 1
    LAST_CLICK_MS=$(now_ms)
}

clipboard() {
    timeout 3 xclip -o -selection clipboard 2>/dev/null || true
}

clipboard_is() {
    local got
    got=$(clipboard)
    if [ "$got" != "$1" ]; then
        DETAIL="clipboard holds [$got], expected [$1]"
        return 1
    fi
}

# box_text BOX: the text of a message box. On Linux Ctrl+C copies none, but
# the text can be selected with the mouse: three presses on its first line
# and a drag to the screen's far corner take every paragraph, which X's
# primary selection then holds.
box_text() {
    local width
    activate "$1"
    width=$(xwininfo -id "$1" 2>/dev/null | awk '/^ *Width:/ {print $NF}')
    [ -n "$width" ] || return 0
    keep_clicks_apart
    point_at "$1" $((width / 2)) 14
    xdo click --repeat 2 --delay 60 1
    xdo mousedown 1
    xdo mousemove $((SCREEN_W - 1)) $((SCREEN_H - 1))
    xdo mouseup 1
    LAST_CLICK_MS=$(now_ms)
    sleep 0.3
    timeout 3 xclip -o -selection primary 2>/dev/null || true
}

# box_says PID TITLE FRAGMENT...: the process shows a box titled TITLE whose
# text holds every FRAGMENT.
box_says() {
    local pid=$1 title=$2 box text fragment
    shift 2
    box=$(window_titled "$pid" "$title")
    if [ -z "$box" ]; then
        DETAIL="no box \"$title\"; windows shown: $(describe_windows "$pid" | tr '\n\t' '; ')"
        return 1
    fi
    text=$(box_text "$box")
    for fragment in "$@"; do
        if [[ $text != *"$fragment"* ]]; then
            DETAIL="the box says [$(tr '\n' '|' <<<"$text")], not [$fragment]"
            return 1
        fi
    done
}

# close_box PID TITLE: OK on the process's box of that title, if it shows one.
close_box() {
    local box
    box=$(window_titled "$1" "$2")
    if [ -n "$box" ]; then
        activate "$box"
        xdo key Return
        poll 5 window_gone "$box" || true
    fi
}

caption_is() {
    local got
    got=$(window_name "$1")
    if [ "$got" != "$2" ]; then
        DETAIL="caption is [$got], expected [$2]"
        return 1
    fi
}

# outer_geometry WINDOW: "left top width height" of the window with its frame,
# in pixels.
outer_geometry() {
    local info extents x y w h l r t b
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    x=$(awk '/Absolute upper-left X:/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $NF}' <<<"$info")
    w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
    read -r l r t b <<<"${extents:-0 0 0 0}"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# outer_height_is WINDOW PIXELS: within one pixel.
outer_height_is() {
    local l t w h
    read -r l t w h <<<"$(outer_geometry "$1")"
    if [ -z "${h:-}" ] || [ $((h - $2)) -gt 1 ] || [ $(($2 - h)) -gt 1 ]; then
        DETAIL="outer geometry (left top width height) is [$l $t $w $h], expected height $2"
        return 1
    fi
}

# property_has WINDOW PROPERTY VALUE: the window's X property names VALUE,
# as _NET_WM_STATE names _NET_WM_STATE_ABOVE for a window kept on top.
property_has() {
    local got
    got=$(xprop -id "$1" "$2" 2>/dev/null || true)
    if ! grep -q "$3" <<<"$got"; then
        DETAIL="$got"
        return 1
    fi
}

# No frame of the window manager's: _NET_FRAME_EXTENTS absent or all 0, and
# the window is not reparented into a larger frame window either.
no_wm_frame() {
    local extents l t w h x y
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
    if [ -n "$extents" ] && [ "$extents" != "0 0 0 0" ]; then
        DETAIL="_NET_FRAME_EXTENTS = $extents"
        return 1
    fi
    read -r l t w h <<<"$(outer_geometry "$1")"
    read -r x y <<<"$(xwininfo -id "$(frame_of "$1")" | awk '/Absolute upper-left X:/ {x=$NF}
        /Absolute upper-left Y:/ {y=$NF} END {print x, y}')"
    if [ "$x $y" != "$l $t" ]; then
        DETAIL="the window manager's frame stands at $x,$y, the bar at $l,$t"
        return 1
    fi
}

# frame_of WINDOW: the top-level window that holds it (itself, or the window
# manager's frame).
frame_of() {
    local w=$1 parent root
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    while :; do
        parent=$(xwininfo -children -id "$w" | awk '/Parent window id:/ {print $4}')
        if [ -z "$parent" ] || [ "$parent" = "$root" ]; then
            echo "$w"
            return
        fi
        w=$parent
    done
}

# geometry_is WINDOW LEFT TOP WIDTH HEIGHT: within one pixel each.
geometry_is() {
    local l t w h
    read -r l t w h <<<"$(outer_geometry "$1")"
    if [ -z "${h:-}" ] || [ $((l - $2)) -gt 1 ] || [ $(($2 - l)) -gt 1 ] ||
        [ $((t - $3)) -gt 1 ] || [ $(($3 - t)) -gt 1 ] ||
        [ $((w - $4)) -gt 1 ] || [ $(($4 - w)) -gt 1 ] ||
        [ $((h - $5)) -gt 1 ] || [ $(($5 - h)) -gt 1 ]; then
        DETAIL="the bar is [$l $t $w $h], expected [$2 $3 $4 $5]"
        return 1
    fi
}

# drag WINDOW X Y DX DY: presses the left button at X,Y of the window, moves
# the pointer by DX,DY in steps, as a hand does, and lets go.
drag() {
    local i steps=6
    keep_clicks_apart
    point_at "$1" "$2" "$3"
    xdo mousedown 1
    sleep 0.3 # the window manager takes the drag over
    for ((i = 1; i <= steps; i++)); do
        xdo mousemove_relative -- $(($4 / steps)) $(($5 / steps))
        sleep 0.05
    done
    xdo mousemove_relative -- $(($4 % steps)) $(($5 % steps))
    sleep 0.2
    xdo mouseup 1
    LAST_CLICK_MS=$(now_ms)
}

# Caption log: xprop writes every change of the window's title as it happens,
# so short-lived captions ("●時計に戻ります●" lasts less than a second) are
# never missed between two looks.
start_caption_log() {
    stdbuf -oL xprop -id "$1" -spy _NET_WM_NAME >"$2" 2>&1 &
    started $!
}

log_mark() {
    wc -l <"$1"
}

# captions_since LOG MARK: the captions logged after line MARK, one a line.
captions_since() {
    tail -n +"$(($2 + 1))" "$1" | sed -n 's/^_NET_WM_NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p'
}

CLOCK_RE='^(-[0-9]+| [0-9]+)%  ([0-9]{2}):([0-9]{2}):([0-9]{2})  ([0-9]{4})/([0-9]{2})/([0-9]{2})\((.)\)$'
WEEKDAY_MARKS=(日 月 火 水 木 金 土)

is_clock() {
    [[ $1 =~ $CLOCK_RE ]]
}

# caption_is_clock WINDOW: the bar's caption has become the clock.
caption_is_clock() {
    local got
    got=$(window_name "$1")
    if ! is_clock "$got"; then
        DETAIL="caption is [$got]"
        return 1
    fi
}

# clock_parts CAPTION: "percent hh mm ss yyyy mm dd mark", or false.
clock_parts() {
    [[ $1 =~ $CLOCK_RE ]] || return 1
    local m=("${BASH_REMATCH[@]}")
    echo "${m[1]// /} ${m[2]} ${m[3]} ${m[4]} ${m[5]} ${m[6]} ${m[7]} ${m[8]}"
}

# A clock caption whose figure is a percentage, whose date is a real date and
# whose mark is that date's weekday.
clock_is_sound() {
    local pct hh mi ss yy mo dd mark weekday
    if ! read -r pct hh mi ss yy mo dd mark <<<"$(clock_parts "$1")" || [ -z "${mark:-}" ]; then
        DETAIL="caption [$1] is not a clock"
        return 1
    fi
    weekday=$(date -d "$yy-$mo-$dd" +%w 2>/dev/null) || {
        DETAIL="caption [$1] shows no real date"
        return 1
    }
    if [ "$mark" != "${WEEKDAY_MARKS[weekday]}" ]; then
        DETAIL="caption [$1] shows $mark for a day whose mark is ${WEEKDAY_MARKS[weekday]}"
        return 1
    fi
    if [ "$pct" -lt 0 ] || [ "$pct" -gt 100 ] || [ "$hh" -gt 23 ] || [ "$mi" -gt 59 ] ||
        [ "$ss" -gt 59 ]; then
        DETAIL="caption [$1] is out of range"
        return 1
    fi
}

# Seconds since 1970 that a clock caption shows, read as local time.
clock_seconds() {
    local pct hh mi ss yy mo dd mark
    read -r pct hh mi ss yy mo dd mark <<<"$(clock_parts "$1")"
    date -d "$yy-$mo-$dd $hh:$mi:$ss" +%s
}

# latest_clock LOG: the latest clock caption in a log, or nothing.
latest_clock() {
    captions_since "$1" 0 | grep -E "$CLOCK_RE" | tail -n 1 || true
}

# two_clocks LOG MARK: the clock has ticked at least twice since MARK.
two_clocks() {
    local n
    n=$(captions_since "$1" "$2" | grep -E "$CLOCK_RE" | sort -u | wc -l)
    if [ "$n" -lt 2 ]; then
        DETAIL="captions logged: $(captions_since "$1" "$2" | tr '\n' '|')"
        return 1
    fi
}

# last_caption_is LOG TEXT
last_caption_is() {
    local got
    got=$(captions_since "$1" 0 | tail -n 1)
    if [ "$got" != "$2" ]; then
        DETAIL="caption is [$got], expected [$2]"
        return 1
    fi
}

# calculator_showed LOG MARK EXPECTED: the captions after MARK, leaving out the
# clock's that came before the first key, are exactly EXPECTED ("a|b|c"): each
# key shows at once and the clock leaves the calculator's display alone.
calculator_showed() {
    local line started=0 shown=() got
    while IFS= read -r line; do
        if [ "$started" = 0 ] && is_clock "$line"; then
            continue
        fi
        started=1
        shown+=("$line")
    done < <(captions_since "$1" "$2")
    got=$(IFS='|' && echo "${shown[*]}")
    if [ "$got" != "$3" ]; then
        DETAIL="captions were [$got], expected [$3]"
        return 1
    fi
}

# caption_then_clock LOG MARK TEXT: TEXT was shown after MARK, and the clock
# came back after it.
caption_then_clock() {
    local line seen=0 back=0
    while IFS= read -r line; do
        if [ "$line" = "$3" ]; then
            seen=1
        elif [ "$seen" = 1 ] && is_clock "$line"; then
            back=1
        fi
    done < <(captions_since "$1" "$2")
    if [ "$seen" != 1 ] || [ "$back" != 1 ]; then
        DETAIL="captions were [$(captions_since "$1" "$2" | tr '\n' '|')]"
        return 1
    fi
}

caption_shown() {
    if ! captions_since "$1" "$2" | grep -qxF -- "$3"; then
        DETAIL="captions were [$(captions_since "$1" "$2" | tr '\n' '|')]"
        return 1
    fi
}

# ---------------------------------------------------------------------------
# Files.

same_bytes() {
    if ! cmp -s "$1" "$2"; then
        DETAIL="$(cmp "$1" "$2" 2>&1 | head -n 1); got: $(od -An -c "$1" 2>/dev/null | head -n 3 | tr -s ' \n' ' ')"
        return 1
    fi
}

# file_is FILE LINE [ENCODING]: the file holds LINE and CR LF, in ENCODING
# (an iconv name) when one is given, as the text is otherwise.
file_is() {
    if [ $# -ge 3 ]; then
        printf '%s\r\n' "$2" | iconv -f UTF-8 -t "$3" >"$WORK/expected"
    else
        printf '%s\r\n' "$2" >"$WORK/expected"
    fi
    same_bytes "$1" "$WORK/expected"
}

# placement_file_sound FILE: four lines, each a number in print form (a blank
# or a minus sign, the digits, a blank) ending in CR LF.
placement_file_sound() {
    local content re=$'^([ -][0-9]+(\\.[0-9]+)? \r\n){4}$'
    if [ ! -f "$1" ]; then
        DETAIL="$1 is missing"
        return 1
    fi
    content=$(
        cat "$1"
        printf x
    )
    content=${content%x}
    if ! [[ $content =~ $re ]]; then
        DETAIL="bytes are [$(od -An -c "$1" | tr -s ' \n' ' ')]"
        return 1
    fi
}

# placement_numbers FILE: "Top Left Height Width" as the file holds them.
placement_numbers() {
    tr -d '\r' <"$1" | tr '\n' ' '
}

# near VALUE EXPECTED: within 15 twips (one pixel); fractions are dropped.
near() {
    local v=${1%%.*} e=${2%%.*}
    [ $((v - e)) -le 15 ] && [ $((e - v)) -le 15 ]
}

# placement_matches FILE LEFT TOP WIDTH HEIGHT (pixels): the file holds that
# outer geometry in twips.
placement_matches() {
    local top left height width
    placement_file_sound "$1" || return 1
    read -r top left height width <<<"$(placement_numbers "$1")"
    if ! near "$top" $(($3 * 15)) || ! near "$left" $(($2 * 15)) ||
        ! near "$height" $(($5 * 15)) || ! near "$width" $(($4 * 15)); then
        DETAIL="file holds Top $top Left $left Height $height Width $width; the window was at \
left $(($2 * 15)) top $(($3 * 15)), $(($4 * 15)) wide and $(($5 * 15)) high"
        return 1
    fi
}

# geometry_matches_placement WINDOW FILE: the window stands where the file says.
geometry_matches_placement() {
    local l t w h
    read -r l t w h <<<"$(outer_geometry "$1")"
    placement_matches "$2" "$l" "$t" "$w" "$h"
}

# place_file SETTINGS DATA_FOLDER: the file that keeps the bar's place for a
# data folder that is not the program's own, SETTINGS being the user's
# $XDG_CONFIG_HOME: mokulo/places/<key>.ini there, <key> the first 32 hex
# digits of the SHA-256 of the data folder's full path with links resolved.
place_file() {
    local key
    key=$(printf '%s' "$(readlink -m "$2")" | sha256sum | cut -c1-32)
    printf '%s/mokulo/places/%s.ini\n' "$1" "$key"
}

# folder_state DIR: the folder's own time and every entry's name, size and
# time, to show that nothing was written there, not even and then removed.
folder_state() {
    stat -c '%n %y' "$1" 2>/dev/null
    find "$1" -mindepth 1 -printf '%P %s %T@\n' 2>/dev/null | sort
}

file_stamp() {
    stat -c '%s %y' "$1" 2>/dev/null || echo missing
}

unchanged() {
    local now
    now=$(file_stamp "$1")
    if [ "$now" != "$2" ]; then
        DETAIL="$1 was [$2], is now [$now]"
        return 1
    fi
}

# new_body_file FOLDER [KNOWN...]: the one body file in FOLDER/data whose
# number is not among the KNOWN ones (1 to 4 when none are given): a new
# stamp's body takes a number drawn at random.
new_body_file() {
    local folder=$1 file name number
    shift
    local known=("$@")
    [ ${#known[@]} -gt 0 ] || known=(1 2 3 4)
    for file in "$folder"/data/stp*.txt; do
        [ -e "$file" ] || continue
        name=${file##*/stp}
        number=$((10#${name%.txt}))
        if [[ " ${known[*]} " != *" $number "* ]]; then
            printf '%s\n' "$file"
            return 0
        fi
    done
    return 1
}

# body_number FILE: the number in a body file's name, without leading zeros.
body_number() {
    local name=${1##*/stp}
    printf '%d\n' "$((10#${name%.txt}))"
}

only_entries() {
    local got
    got=$(find "$1" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')
    if [ "$got" != "$2" ]; then
        DETAIL="$1 holds [$got], expected [$2]"
        return 1
    fi
}

ended_with() {
    local status=0
    if ! process_ended "$1"; then
        DETAIL="process $1 is still running"
        return 1
    fi
    wait "$1" 2>/dev/null || status=$?
    if [ "$status" -ne "$2" ]; then
        DETAIL="exit status $status"
        return 1
    fi
}

running() {
    if process_ended "$1"; then
        DETAIL="process $1 has ended"
        return 1
    fi
}

# Says why a process shows no window: its state, its output and the windows
# that are there.
explain_no_window() {
    local pid=$1 log=$2 w name
    local status=0
    if process_ended "$pid"; then
        wait "$pid" 2>/dev/null || status=$?
        echo "--- process $pid ended with status $status"
    else
        echo "--- process $pid: $(ps -o stat=,etime=,args= -p "$pid" 2>/dev/null)"
    fi
    echo "--- $log:"
    tail -n 20 "$WORK/$log" 2>/dev/null || true
    echo "--- top-level windows:"
    for w in $(xdotool search --name '' 2>/dev/null || true); do
        name=$(window_name "$w")
        [ -n "$name" ] || continue
        printf '%s pid=%s [%s] %s\n' "$w" "$(xdotool getwindowpid "$w" 2>/dev/null || echo -)" \
            "$name" "$(xwininfo -id "$w" 2>/dev/null | sed -n 's/.*Map State: //p')"
    done
    for w in $(xdotool search --pid "$pid" 2>/dev/null || true); do
        echo "--- window $w of the process:"
        xprop -id "$w" WM_STATE _NET_WM_STATE WM_HINTS _NET_FRAME_EXTENTS 2>&1 | head -n 12
        xwininfo -id "$w" -tree 2>&1 | grep -E 'Parent window|Root window' || true
    done
    if command -v gdb >/dev/null && ! process_ended "$pid"; then
        echo "--- where it waits:"
        timeout 30 gdb -batch -p "$pid" -ex 'thread apply all bt 12' 2>/dev/null |
            grep -E '^(Thread|#)' | head -n 60 || true
    fi
}

dump_logs() {
    local log
    for log in "$@"; do
        if [ -s "$WORK/$log" ]; then
            echo "--- $log:"
            tail -n 20 "$WORK/$log"
        fi
    done
}
