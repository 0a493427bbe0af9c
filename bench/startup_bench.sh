#!/usr/bin/env bash
# shellcheck disable=SC2317  # cleanup and wait_for_window_* are called indirectly
# Start-up, memory, idle and click figures of the bar, set beside bare Qt
# Widgets programs built in the tree (bench/bare_window.cpp for the window,
# bench/bare_click.cpp for the click) measured the same way in the same run,
# the two programs taking turns.
#
# Run it from anywhere in the tree:
#
#     bench/startup_bench.sh
#     RUNS=9 IDLE_SECONDS=60 bench/startup_bench.sh
#
# Settings, all from the environment:
#   RUNS=5             timed start-ups of each program; the table shows the median
#   IDLE_SECONDS=30    how long each program is watched while it sits idle
#   IDLE_RUNS=2        idle watches of each program; the table shows the median
#   CLICK_RUNS=3       start-ups of the bar and the bare list for the click
#   CLICKS=5           clicks on each of the two rows in each of those runs
#   SETTLE_SECONDS=1   wait between the window showing and reading its RSS
#   POLL_MS=2          pause between two looks for the window
#   WARMUP=1           untimed start-ups of each program first (1 or 0)
#   WATCH=events       how the window is noticed: "events" or "poll" (below)
#   TIMEOUT_SECONDS=20 give up on a window that has not shown by then
#   BAR_EXE=...        a bar built elsewhere to measure instead of this tree's
#                      release build (a copy kept from before a change, say)
#
# It builds the release preset, starts its own Xvfb (on a free display) and
# openbox, and starts every program copy in a fresh empty folder of its own,
# since the bar creates its files beside its executable. It prints figures and
# passes or fails nothing: the exit status is 0 unless it could not run at all.
# Needs cmake, ninja, Qt 6, Xvfb, openbox, xdotool and x11-utils; the click
# needs the Xfixes and XTest headers (libxfixes-dev, libxtst-dev) and is left
# out without them.
#
# What each figure is:
#   start to visible   from just before the fork to the window being mapped.
#                      WATCH=events: one xev listens on the root all along and
#                      the time is that of the window manager's MapNotify for
#                      the program's frame (checked afterwards with xdotool
#                      search --onlyvisible --pid). Nothing runs while it
#                      waits, so the watching takes no CPU from the start-up.
#                      WATCH=poll: xdotool search --onlyvisible --pid every
#                      POLL_MS; the time is the end of the first look that
#                      finds the window. A look costs 3-30 ms of CPU on its
#                      own, so this reads later and takes CPU from the program.
#   RSS, PSS           VmRSS and RssAnon from /proc/PID/status, and Pss from
#                      /proc/PID/smaps_rollup (the shared libraries' pages
#                      counted in part, as many programs share them),
#                      SETTLE_SECONDS after the window showed. Each bar starts
#                      in an empty folder and writes its first files; PSS is
#                      also read on later starts, which find those files (a
#                      copy of one first start's folder) and write none.
#   idle CPU           utime+stime of the whole process (/proc/PID/stat), over
#                      IDLE_SECONDS, starting SETTLE_SECONDS+1 s after it showed;
#                      as those count 10 ms ticks, the same time is also read
#                      from the scheduler's ns clock (/proc/PID/task/*/schedstat).
#   wake-ups           voluntary context switches over the same window: the
#                      main thread's (/proc/PID/status) and the sum over all of
#                      the process's threads (/proc/PID/task/*/status), the
#                      latter also per second. Each sleep that ends is one.
#   X server + WM CPU  what Xvfb and openbox spent over the same window, by the
#                      scheduler's clock: the part of the program's idle cost
#                      that is paid outside it.
# Each program is watched alone, so the last figure belongs to it.
#   click to clipboard from a click's button release to the CLIPBOARD
#                      selection's next owner change, as the X server reports
#                      it (bench/click_watch.cpp), on a row whose body is 32,000
#                      bytes (Shift-JIS) and on a short one; the bare list
#                      copies texts of the same lengths. Median of all clicks.
set -uo pipefail

RUNS=${RUNS:-5}
IDLE_SECONDS=${IDLE_SECONDS:-30}
IDLE_RUNS=${IDLE_RUNS:-2}
CLICK_RUNS=${CLICK_RUNS:-3}
CLICKS=${CLICKS:-5}
SETTLE_SECONDS=${SETTLE_SECONDS:-1}
POLL_MS=${POLL_MS:-2}
WARMUP=${WARMUP:-1}
TIMEOUT_SECONDS=${TIMEOUT_SECONDS:-20}
WATCH=${WATCH:-events}

fail() {
    echo "startup_bench: $*" >&2
    exit 1
}

for setting in RUNS IDLE_SECONDS IDLE_RUNS CLICK_RUNS CLICKS SETTLE_SECONDS POLL_MS WARMUP TIMEOUT_SECONDS; do
    [[ ${!setting} =~ ^[0-9]+$ ]] || fail "$setting must be a whole number (is '${!setting}')"
done
((RUNS >= 1)) || fail "RUNS must be at least 1"
[[ $WATCH == events || $WATCH == poll ]] || fail "WATCH must be events or poll (is '$WATCH')"
for tool in cmake Xvfb openbox xdotool xprop xev awk; do
    command -v "$tool" >/dev/null || fail "'$tool' is not installed"
done

tree=$(cd "$(dirname "$0")/.." && pwd)
mokulo_exe=${BAR_EXE:-$tree/build/release/src/app/mokulo}
bare_exe=$tree/build/release/bench/bare_window
bare_click_exe=$tree/build/release/bench/bare_click
click_watch_exe=$tree/build/release/bench/click_watch

# ---- Build ---------------------------------------------------------------

work=$(mktemp -d "${TMPDIR:-/tmp}/mokulo-startup.XXXXXX") || fail "no temporary folder"
xvfb_pid=""
wm_pid=""
watch_pid=""
app_pid=""

cleanup() {
    # The program first, then the window manager, then the display it uses.
    for pid in "$app_pid" "$watch_pid" "$wm_pid" "$xvfb_pid"; do
        if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

echo "Building the release preset..."
if ! (cd "$tree" && cmake --preset release && cmake --build --preset release) \
    >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    fail "the release build failed"
fi
[[ -x $mokulo_exe ]] || fail "$mokulo_exe was not built (is MOKULO_BUILD_UI off?)"
[[ -x $bare_exe ]] || fail "$bare_exe was not built"
[[ -x $bare_click_exe ]] || fail "$bare_click_exe was not built"
if [[ ! -x $click_watch_exe ]]; then
    echo "note: $click_watch_exe was not built (no Xfixes or XTest headers): no click figures"
    CLICK_RUNS=0
fi

# ---- A display of our own ------------------------------------------------

# Both programs see the same plain session: X11 only, no session bus (so no
# accessibility bridge), a private runtime folder for the bar's lock file.
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# -displayfd lets Xvfb pick a free display itself and name it once it listens.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
display_number=$(head -n 1 "$work/display" 2>/dev/null)
if [[ ! $display_number =~ ^[0-9]+$ ]]; then
    cat "$work/xvfb.log" >&2
    fail "Xvfb did not start"
fi
export DISPLAY=:$display_number

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for ((i = 0; i < 100; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    fail "openbox did not start on $DISPLAY"

if [[ $WATCH == events ]]; then
    # Every window the window manager maps is a child of the root, so the
    # root's substructure events show the moment a frame appears.
    coproc XEV { exec xev -root -event substructure 2>/dev/null; }
    watch_pid=$XEV_PID
    exec {event_fd}<&"${XEV[0]}"
    sleep 0.5  # xev has selected its events by then; the warm-up follows anyway
fi

# ---- Helpers -------------------------------------------------------------

# A pause without a fork: read from a pipe nobody writes to.
exec {pause_fd}<> <(:)
pause_ms() {
    read -r -t "$(awk -v ms="$1" 'BEGIN { printf "%.3f", ms / 1000 }')" -u "$pause_fd" || true
}
poll_pause=$(awk -v ms="$POLL_MS" 'BEGIN { printf "%.3f", ms / 1000 }')

clock_ticks=$(getconf CLK_TCK)

# utime+stime of the whole process, in clock ticks. The name in field 2 may
# hold blanks, so the fields are counted after its closing parenthesis.
cpu_ticks() {
    local stat rest
    stat=$(<"/proc/$1/stat") || return 1
    rest=${stat##*) }
    local -a fields
    read -r -a fields <<<"$rest"
    echo $((fields[11] + fields[12]))
}

# CPU time of all the process's threads in ns, from the scheduler's own clock:
# utime+stime count whole 10 ms ticks, too coarse for a program that wakes
# for a fraction of a millisecond. Threads that end on the way drop out.
cpu_ns() {
    local sum=0 file ns rest
    for file in /proc/"$1"/task/*/schedstat; do
        read -r ns rest <"$file" 2>/dev/null || continue
        sum=$((sum + ns))
    done
    echo "$sum"
}

status_field() {  # status_field FILE NAME -> the number after "NAME:"
    awk -v name="$2:" '$1 == name { print $2; exit }' "$1" 2>/dev/null
}

voluntary_all_threads() {
    local sum=0 file n
    for file in /proc/"$1"/task/*/status; do
        n=$(status_field "$file" voluntary_ctxt_switches)
        sum=$((sum + ${n:-0}))
    done
    echo "$sum"
}

# launch NAME EXE [SEED]: starts a copy of EXE in a fresh folder, empty or a
# copy of the folder SEED, and waits for its window. Sets app_pid and shown_us
# (microseconds from fork to window); returns 1, and leaves shown_us empty,
# when no window came.
run_count=0
launch() {
    local name=$1 exe=$2 seed=${3:-}
    run_count=$((run_count + 1))
    local folder=$work/run-$run_count-$name
    mkdir "$folder"
    [[ -n $seed ]] && cp -R "$seed/." "$folder/"
    cp "$exe" "$folder/"
    local copy=$folder/${exe##*/}
    shown_us=""
    [[ $WATCH == events ]] && drain_events
    local start=${EPOCHREALTIME//[!0-9]/}
    "$copy" >"$folder/output.log" 2>&1 {pause_fd}>&- &
    app_pid=$!
    if wait_for_window_"$WATCH" "$start"; then
        return 0
    fi
    echo "  $name showed no window within $TIMEOUT_SECONDS s; its output:" >&2
    cat "$folder/output.log" >&2
    return 1
}

has_visible_window() {
    [[ -n $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null) ]]
}

# Looks again and again; each look is one xdotool run.
wait_for_window_poll() {
    local start=$1 now
    local deadline=$((start + TIMEOUT_SECONDS * 1000000))
    while :; do
        if has_visible_window; then
            now=${EPOCHREALTIME//[!0-9]/}
            shown_us=$((now - start))
            return 0
        fi
        now=${EPOCHREALTIME//[!0-9]/}
        if ! kill -0 "$app_pid" 2>/dev/null || ((now > deadline)); then
            return 1
        fi
        read -r -t "$poll_pause" -u "$pause_fd" || true
    done
}

# Sleeps in read until xev reports a frame mapped on the root, takes the time
# of that line, and then makes sure the program now has a visible window.
wait_for_window_events() {
    local start=$1 line detail seen now i status
    local deadline=$((start + TIMEOUT_SECONDS * 1000000))
    while :; do
        read -r -t 1 -u "$event_fd" line
        status=$?
        if ((status == 0)); then
            seen=${EPOCHREALTIME//[!0-9]/}
            [[ $line == MapNotify* ]] || continue
            read -r -t 1 -u "$event_fd" detail || continue
            [[ $detail == *"override NO"* ]] || continue
            for ((i = 0; i < 100; i++)); do
                if has_visible_window; then
                    shown_us=$((seen - start))
                    return 0
                fi
                pause_ms 10
            done
        elif ((status <= 128)); then
            echo "  xev, which watches for the window, has ended" >&2
            return 1
        fi
        now=${EPOCHREALTIME//[!0-9]/}
        if ! kill -0 "$app_pid" 2>/dev/null || ((now > deadline)); then
            return 1
        fi
    done
}

drain_events() {
    local line
    while read -r -t 0.05 -u "$event_fd" line; do :; done
}

stop_app() {
    if [[ -n $app_pid ]]; then
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
        app_pid=""
    fi
}

median() {  # median of the arguments; "n/a" when there are none
    if (($# == 0)); then
        echo "n/a"
        return
    fi
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
        END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# ---- Start-up: time to window and RSS -------------------------------------

declare -A exe=([mokulo]=$mokulo_exe [bare]=$bare_exe)
declare -a mokulo_ms=() bare_ms=() mokulo_rss=() bare_rss=() mokulo_anon=() bare_anon=()
declare -a mokulo_pss=() bare_pss=()

# take_turns RUNS OTHER COMMAND...: RUNS rounds of COMMAND for the bar and
# for OTHER (the program's name is its last argument), alternating which goes
# first, so that neither always follows the other.
take_turns() {
    local runs=$1 other=$2 run
    shift 2
    for ((run = 1; run <= runs; run++)); do
        if ((run % 2)); then
            "$@" mokulo
            "$@" "$other"
        else
            "$@" "$other"
            "$@" mokulo
        fi
    done
}

pss_kib() {
    awk '$1 == "Pss:" { print $2; exit }' "/proc/$1/smaps_rollup" 2>/dev/null
}

startup_once() {  # startup_once RECORD(0|1) NAME
    local record=$1 name=$2
    if launch "$name" "${exe[$name]}"; then
        pause_ms $((SETTLE_SECONDS * 1000))
        local rss anon pss
        rss=$(status_field "/proc/$app_pid/status" VmRSS)
        anon=$(status_field "/proc/$app_pid/status" RssAnon)
        pss=$(pss_kib "$app_pid")
        if ((record)); then
            local -n ms_list=${name}_ms rss_list=${name}_rss anon_list=${name}_anon
            local -n pss_list=${name}_pss
            ms_list+=("$(awk -v us="$shown_us" 'BEGIN { printf "%.1f", us / 1000 }')")
            [[ -n $rss ]] && rss_list+=("$rss")
            [[ -n $anon ]] && anon_list+=("$anon")
            [[ -n $pss ]] && pss_list+=("$pss")
        fi
    fi
    stop_app
}

echo "Display $DISPLAY; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
if ((WARMUP)); then
    echo "Warm-up start of each program..."
    startup_once 0 mokulo
    startup_once 0 bare
fi
echo "Timing $RUNS start-ups of each program..."
take_turns "$RUNS" bare startup_once 1
echo "  mokulo, ms to window: ${mokulo_ms[*]:-none}"
echo "  bare,   ms to window: ${bare_ms[*]:-none}"

# Every start but the first finds the bar's files (stamp.dat, the bodies,
# stamp.ini) and writes none: its memory is measured again on a copy of the
# folder one start and its end left behind. The bare program has no files.
declare -a mokulo_later_pss=() bare_later_pss=()
later_seed=""
later_once() {  # later_once NAME
    local name=$1
    if launch "$name" "${exe[$name]}" "$([[ $name == mokulo ]] && echo "$later_seed")"; then
        pause_ms $((SETTLE_SECONDS * 1000))
        local -n later_list=${name}_later_pss
        local pss
        pss=$(pss_kib "$app_pid")
        [[ -n $pss ]] && later_list+=("$pss")
    fi
    stop_app
}
echo "Memory of $RUNS later start-ups of each program (the bar's files kept)..."
if launch mokulo "$mokulo_exe"; then
    pause_ms $((SETTLE_SECONDS * 1000))
    later_seed=$work/run-$run_count-mokulo
    stop_app
    rm -f "$later_seed/${mokulo_exe##*/}" "$later_seed/output.log"
    take_turns "$RUNS" bare later_once
fi

# ---- Idle: CPU and wake-ups ------------------------------------------------

declare -a mokulo_idle_cpu=() bare_idle_cpu=() mokulo_idle_exact=() bare_idle_exact=()
declare -a mokulo_idle_main=() bare_idle_main=() mokulo_idle_all=() bare_idle_all=()
declare -a mokulo_idle_display=() bare_idle_display=()

idle_once() {  # idle_once NAME
    local name=$1
    if ! launch "$name" "${exe[$name]}"; then
        stop_app
        return
    fi
    # Past the start-up's own delayed work before the count begins.
    pause_ms $(((SETTLE_SECONDS + 1) * 1000))
    local cpu0 ns0 main0 all0 disp0 cpu1 ns1 main1 all1 disp1
    cpu0=$(cpu_ticks "$app_pid")
    ns0=$(cpu_ns "$app_pid")
    main0=$(status_field "/proc/$app_pid/status" voluntary_ctxt_switches)
    all0=$(voluntary_all_threads "$app_pid")
    disp0=$(($(cpu_ns "$xvfb_pid") + $(cpu_ns "$wm_pid")))
    sleep "$IDLE_SECONDS"
    cpu1=$(cpu_ticks "$app_pid")
    ns1=$(cpu_ns "$app_pid")
    main1=$(status_field "/proc/$app_pid/status" voluntary_ctxt_switches)
    all1=$(voluntary_all_threads "$app_pid")
    disp1=$(($(cpu_ns "$xvfb_pid") + $(cpu_ns "$wm_pid")))
    if kill -0 "$app_pid" 2>/dev/null && [[ -n $cpu1 && -n $main1 ]]; then
        local -n cpu_list=${name}_idle_cpu exact_list=${name}_idle_exact
        local -n main_list=${name}_idle_main all_list=${name}_idle_all
        local -n display_list=${name}_idle_display
        cpu_list+=($(((cpu1 - cpu0) * 1000 / clock_ticks)))
        exact_list+=("$(awk -v ns=$((ns1 - ns0)) 'BEGIN { printf "%.1f", ns / 1e6 }')")
        main_list+=($((main1 - main0)))
        all_list+=($((all1 - all0)))
        display_list+=("$(awk -v ns=$((disp1 - disp0)) 'BEGIN { printf "%.1f", ns / 1e6 }')")
    else
        echo "  $name ended during its idle window" >&2
    fi
    stop_app
}

echo "Watching each program idle for $IDLE_SECONDS s, $IDLE_RUNS times..."
take_turns "$IDLE_RUNS" bare idle_once
echo "  mokulo, wake-ups (all threads): ${mokulo_idle_all[*]:-none}"
echo "  bare,   wake-ups (all threads): ${bare_idle_all[*]:-none}"

# ---- Click: release to clipboard owned --------------------------------------

# The bar's folder for the click: a short stamp in row 0 and one whose body
# file is exactly the largest the bar reads, 32,000 bytes, in row 1: 15,999
# times あ (82 A0 in Shift-JIS) and the body's closing CR LF.
seed=$work/click-seed
mkdir -p "$seed/data"
printf 'short\r\n1\r\nlong\r\n2\r\n' >"$seed/stamp.dat"
printf 'short\r\n' >"$seed/data/stp00001.txt"
{
    for ((i = 0; i < 15999; i++)); do printf '\x82\xa0'; done
    printf '\r\n'
} >"$seed/data/stp00002.txt"

# Where rows 0 and 1 are in each program's window: the bar's list starts
# under its caption strip (as in tests/e2e/e2e_lib.sh), the bare list at the
# window's top, its rows 17 pixels high.
declare -A click_x=([mokulo]=60 [bare_click]=60)
declare -A click_y0=([mokulo]=30 [bare_click]=9)
declare -A click_y1=([mokulo]=47 [bare_click]=26)
exe[bare_click]=$bare_click_exe
declare -a mokulo_short_us=() mokulo_long_us=() bare_click_short_us=() bare_click_long_us=()

click_once() {  # click_once NAME
    local name=$1 window places=() i y us
    local from=""
    [[ $name == mokulo ]] && from=$seed
    if launch "$name" "${exe[$name]}" "$from"; then
        pause_ms $(((SETTLE_SECONDS + 1) * 1000))
        window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1)
        for ((i = 0; i < CLICKS; i++)); do
            places+=("${click_x[$name]}" "${click_y0[$name]}" "${click_x[$name]}" "${click_y1[$name]}")
        done
        local -n short_list=${name}_short_us long_list=${name}_long_us
        while read -r _ y us; do
            [[ $us =~ ^[0-9]+$ ]] || continue
            if ((y == click_y0[$name])); then
                short_list+=("$us")
            else
                long_list+=("$us")
            fi
        done < <("$click_watch_exe" "$window" "${places[@]}")
    fi
    stop_app
}

if ((CLICK_RUNS > 0)); then
    echo "Clicking rows, $CLICK_RUNS start-ups of each program, $CLICKS clicks a row..."
fi
take_turns "$CLICK_RUNS" bare_click click_once
if ((CLICK_RUNS > 0)); then
    echo "  mokulo, short row (us): ${mokulo_short_us[*]:-none}"
    echo "  bare,   short row (us): ${bare_click_short_us[*]:-none}"
    echo "  mokulo, 32,000-byte row (us): ${mokulo_long_us[*]:-none}"
    echo "  bare,   32,000-byte row (us): ${bare_click_long_us[*]:-none}"
fi
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

# ---- Table -----------------------------------------------------------------

row() {  # row LABEL MOKULO BARE FORMAT
    awk -v label="$1" -v m="$2" -v b="$3" -v fmt="$4" 'BEGIN {
        num = "^-?[0-9]+([.][0-9]+)?$"
        ms = (m ~ num) ? sprintf(fmt, m) : m
        bs = (b ~ num) ? sprintf(fmt, b) : b
        ratio = (m ~ num && b ~ num && b + 0 != 0) ? sprintf("%.2f", m / b) : "n/a"
        printf "%-44s %12s %12s %12s\n", label, ms, bs, ratio
    }'
}

per_second() {
    awk -v v="$1" -v s="$IDLE_SECONDS" 'BEGIN {
        if (v ~ /^-?[0-9]+([.][0-9]+)?$/ && s > 0) printf "%.4f", v / s; else print "n/a" }'
}

echo
printf '%-44s %12s %12s %12s\n' "figure" "mokulo" "bare" "mokulo/bare"
printf '%-44s %12s %12s %12s\n' "------" "------" "----" "-----------"
row "start to visible window, median of $RUNS (ms)" \
    "$(median "${mokulo_ms[@]}")" "$(median "${bare_ms[@]}")" "%.1f"
row "RSS ${SETTLE_SECONDS} s after visible, median (KiB)" \
    "$(median "${mokulo_rss[@]}")" "$(median "${bare_rss[@]}")" "%d"
row "  of it anonymous (RssAnon), median (KiB)" \
    "$(median "${mokulo_anon[@]}")" "$(median "${bare_anon[@]}")" "%d"
row "PSS ${SETTLE_SECONDS} s after visible, median (KiB)" \
    "$(median "${mokulo_pss[@]}")" "$(median "${bare_pss[@]}")" "%d"
row "  a later start, the bar's files kept (KiB)" \
    "$(median "${mokulo_later_pss[@]}")" "$(median "${bare_later_pss[@]}")" "%d"
row "CPU over ${IDLE_SECONDS} s idle, utime+stime, median (ms)" \
    "$(median "${mokulo_idle_cpu[@]}")" "$(median "${bare_idle_cpu[@]}")" "%d"
row "  the same by the scheduler's clock (ms)" \
    "$(median "${mokulo_idle_exact[@]}")" "$(median "${bare_idle_exact[@]}")" "%.1f"
row "  per second, scheduler's clock (ms/s)" \
    "$(per_second "$(median "${mokulo_idle_exact[@]}")")" \
    "$(per_second "$(median "${bare_idle_exact[@]}")")" "%.3f"
row "voluntary ctx switches, main thread" \
    "$(median "${mokulo_idle_main[@]}")" "$(median "${bare_idle_main[@]}")" "%d"
row "voluntary ctx switches, all threads" \
    "$(median "${mokulo_idle_all[@]}")" "$(median "${bare_idle_all[@]}")" "%d"
row "  idle wake-ups per second, all threads" \
    "$(per_second "$(median "${mokulo_idle_all[@]}")")" \
    "$(per_second "$(median "${bare_idle_all[@]}")")" "%.2f"
row "Xvfb + openbox CPU over the same idle (ms)" \
    "$(median "${mokulo_idle_display[@]}")" "$(median "${bare_idle_display[@]}")" "%.1f"
if ((CLICK_RUNS > 0)); then
    ms_of() {  # microseconds to milliseconds; "n/a" stays
        awk -v us="$1" 'BEGIN { if (us ~ /^[0-9.]+$/) print us / 1000; else print us }'
    }
    echo "(the click's reference is the bare list, bench/bare_click.cpp)"
    row "click to clipboard owned, short body (ms)" \
        "$(ms_of "$(median "${mokulo_short_us[@]}")")" \
        "$(ms_of "$(median "${bare_click_short_us[@]}")")" "%.2f"
    row "click to clipboard owned, 32,000-byte body (ms)" \
        "$(ms_of "$(median "${mokulo_long_us[@]}")")" \
        "$(ms_of "$(median "${bare_click_long_us[@]}")")" "%.2f"
fi
exit 0
