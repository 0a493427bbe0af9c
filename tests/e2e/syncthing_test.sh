#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# End-to-end: one data folder shared by two machines through a real Syncthing.
# Both machines live on this host: each has a Syncthing of its own (its own
# home, REST port and sync port on 127.0.0.1, no discovery, relays or other
# network), its own X display with a window manager, its own home folders and
# a bar started with --data-dir on its copy of the folder. The user works on
# both as one would:
#   1. both offline, each adds a stamp (both take the next number), one then
#      retitles another stamp; back online, every stamp pastes its own body;
#   2. both online, the editor open on B without a change while A adds one
#      stamp and deletes another; B's 終了 neither drops the one nor brings
#      back the other;
#   3. offline, A rewrites a body while B presses 変更登録 on the same stamp
#      changing nothing; back online A's text stands (a write of the same
#      bytes must not win the conflict);
#   4. each bar quits at a place of its own and comes back there on its own
#      machine; a quit without a move leaves the shared folder alone.
# After each, on both machines, every title typed is in the list and pastes
# the body typed with it.
#
# Usage: syncthing_test.sh MOKULO_EXECUTABLE FIXTURE_FOLDER
# Exits 77 (skipped), saying why, where Syncthing is missing or cannot be
# started. Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files,
# both Syncthing homes) afterwards.
set -euo pipefail

if ! command -v syncthing >/dev/null; then
    echo "skipped: syncthing is missing (scripts/install-deps.sh test installs it)"
    exit 77
fi

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
require_tools curl jq
begin_scenario syncthing "$@"

# skip REASON: Syncthing could not be started here; not a fault of the bar.
skip() {
    echo "skipped: $1"
    FINISHED=1
    exit 77
}

EDITOR_TITLE="スタンプデータの登録・変更・削除 "
# Places in the editor's window, from its layout in twips (15 a pixel).
EDITOR_ROW0=(100 12)
EDITOR_ADD=(580 14)
EDITOR_CHANGE=(580 42)
EDITOR_DELETE=(580 70)
EDITOR_CLOSE=(580 98)
EDITOR_TITLE_BOX=(390 130)
EDITOR_BODY_BOX=(200 330)

FOLDER_ID=mokulo-stamps
API_KEY=mokulo-e2e-$RANDOM$RANDOM
MACHINES=(a b)
declare -A PEER=([a]=b [b]=a)
declare -A SYNCTHING_PID DISPLAY_OF GUI_PORT SYNC_PORT DEVICE_ID DATA BAR_PID BAR_WIN EDITOR_WIN

# ---------------------------------------------------------------------------
# The two machines: homes, displays.

for m in "${MACHINES[@]}"; do
    DATA[$m]="$WORK/$m/stamps"
    mkdir -p "$WORK/$m/home" "$WORK/$m/syncthing" "${DATA[$m]}"
    mkdir -m 700 "$WORK/$m/runtime"
done
DISPLAY_OF[a]=$DISPLAY
open_display -b
DISPLAY_OF[b]=$DISPLAY

# on MACHINE: what follows acts on that machine's display (pointer, keys,
# windows and clipboard).
on() {
    DISPLAY=${DISPLAY_OF[$1]}
    export DISPLAY
}
on a

# ---------------------------------------------------------------------------
# Syncthing.

port_free() {
    ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# pick_port: a port on 127.0.0.1 that nothing listens on and that no other
# port of this script took.
TAKEN_PORTS=" "
pick_port() {
    local port
    while :; do
        port=$((20000 + RANDOM % 40000))
        if [[ $TAKEN_PORTS != *" $port "* ]] && port_free "$port"; then
            TAKEN_PORTS+="$port "
            echo "$port"
            return
        fi
    done
}

# set_option FILE TAG VALUE: one element of the generated configuration,
# which must be there.
set_option() {
    grep -q "<$2>[^<]*</$2>" "$1" || skip "syncthing's generated configuration has no <$2>"
    sed -i "s|<$2>[^<]*</$2>|<$2>$3</$2>|" "$1"
}

# configure MACHINE: its key and configuration, generated and then set to
# localhost only, with the other machine as its one device and the stamps
# as its one folder.
configure() {
    local m=$1 home="$WORK/$1/syncthing" config
    config="$home/config.xml"
    GUI_PORT[$m]=$(pick_port)
    SYNC_PORT[$m]=$(pick_port)
    syncthing generate --home="$home" --no-default-folder >"$WORK/$m/generate.log" 2>&1 ||
        skip "syncthing generate failed: $(tail -n 3 "$WORK/$m/generate.log")"
    DEVICE_ID[$m]=$(sed -n 's/.*Device ID: *\([A-Z0-9-]*\).*/\1/p' "$WORK/$m/generate.log")
    [ -n "${DEVICE_ID[$m]}" ] || skip "syncthing generate named no device ID"
    set_option "$config" listenAddress "tcp://127.0.0.1:${SYNC_PORT[$m]}"
    set_option "$config" globalAnnounceEnabled false
    set_option "$config" localAnnounceEnabled false
    set_option "$config" relaysEnabled false
    set_option "$config" natEnabled false
    set_option "$config" urAccepted -1
    set_option "$config" crashReportingEnabled false
    set_option "$config" autoUpgradeIntervalH 0
    set_option "$config" startBrowser false
    set_option "$config" reconnectionIntervalS 1
    set_option "$config" apikey "$API_KEY"
    # The GUI's address; the devices have an <address> of their own.
    sed -i "/<gui /,/<\/gui>/ s|<address>[^<]*</address>|<address>127.0.0.1:${GUI_PORT[$m]}</address>|" \
        "$config"
    grep -q "<address>127.0.0.1:${GUI_PORT[$m]}</address>" "$config" ||
        skip "syncthing's generated configuration has no GUI address"
}

# share MACHINE: the other machine and the folder, put into the
# configuration once both device IDs are known.
share() {
    local m=$1 p=${PEER[$1]} config
    cat >"$WORK/$m/share.xml" <<EOF
    <folder id="$FOLDER_ID" label="stamps" path="${DATA[$m]}" type="sendreceive" rescanIntervalS="10" fsWatcherEnabled="true" fsWatcherDelayS="1" ignorePerms="false" autoNormalize="true">
        <filesystemType>basic</filesystemType>
        <device id="${DEVICE_ID[$m]}"></device>
        <device id="${DEVICE_ID[$p]}"></device>
        <maxConflicts>10</maxConflicts>
        <markerName>.stfolder</markerName>
    </folder>
    <device id="${DEVICE_ID[$p]}" name="machine-$p" compression="metadata" introducer="false">
        <address>tcp://127.0.0.1:${SYNC_PORT[$p]}</address>
        <paused>false</paused>
        <autoAcceptFolders>false</autoAcceptFolders>
    </device>
EOF
    config="$WORK/$m/syncthing/config.xml"
    {
        grep -v '^</configuration>' "$config"
        cat "$WORK/$m/share.xml"
        echo '</configuration>'
    } >"$config.new"
    mv "$config.new" "$config"
    mkdir -p "${DATA[$m]}/.stfolder"
}

start_syncthing() {
    local m=$1
    STNODEFAULTFOLDER=1 STNOUPGRADE=1 HOME="$WORK/$m/home" \
        syncthing serve --home="$WORK/$m/syncthing" --no-browser --no-restart --no-upgrade \
        >"$WORK/$m/syncthing.log" 2>&1 &
    SYNCTHING_PID[$m]=$!
    started $!
}

# api MACHINE METHOD PATH [JSON]: one call of that machine's REST API.
api() {
    local m=$1 method=$2 path=$3
    shift 3
    local data=()
    [ $# -eq 0 ] || data=(-H 'Content-Type: application/json' --data "$1")
    curl -fsS --max-time 30 -X "$method" -H "X-API-Key: $API_KEY" "${data[@]}" \
        "http://127.0.0.1:${GUI_PORT[$m]}$path" 2>>"$WORK/$m/api.log"
}

# up_or_ended MACHINE: its REST API answers, or its Syncthing has ended.
up_or_ended() {
    api "$1" GET /rest/system/ping >/dev/null || process_ended "${SYNCTHING_PID[$1]}"
}

folder_config_sound() {
    local got
    got=$(api "$1" GET "/rest/config/folders/$FOLDER_ID" |
        jq -r '"\(.maxConflicts) \(.fsWatcherEnabled) \(.devices | length)"') || got=none
    if [ "$got" != "10 true 2" ]; then
        DETAIL="machine $1's folder has maxConflicts, fsWatcherEnabled, devices [$got]"
        return 1
    fi
}

# connected MACHINE true|false
connected() {
    local m=$1 got
    got=$(api "$m" GET /rest/system/connections |
        jq -r --arg id "${DEVICE_ID[${PEER[$m]}]}" '.connections[$id].connected') || got=unknown
    if [ "$got" != "$2" ]; then
        DETAIL="machine $m: connected to ${PEER[$m]} is $got"
        return 1
    fi
}

both_connected() { connected a true && connected b true; }
both_apart() { connected a false && connected b false; }

# offline / online: each machine pauses (resumes) the other, as a user would
# in the GUI, and both see the connection go (come).
set_paused() {
    local m
    for m in "${MACHINES[@]}"; do
        api "$m" PATCH "/rest/config/devices/${DEVICE_ID[${PEER[$m]}]}" "{\"paused\": $1}" \
            >/dev/null || give_up "machine $m could not set the other device paused=$1"
    done
}
offline() {
    set_paused true
    poll 20 both_apart || give_up "the machines stay connected after pausing: $DETAIL"
}
online() {
    set_paused false
    poll 30 both_connected || give_up "the machines do not connect again: $DETAIL"
}

# in_sync: both folders idle, needing nothing, and each machine sees the
# other complete (completion 100, nothing needed).
in_sync() {
    local m got
    for m in "${MACHINES[@]}"; do
        got=$(api "$m" GET "/rest/db/status?folder=$FOLDER_ID" |
            jq -r '"\(.state) \(.needTotalItems)"') || got=unknown
        if [ "$got" != "idle 0" ]; then
            DETAIL="machine $m's folder: state, needed [$got]"
            return 1
        fi
        got=$(api "$m" GET "/rest/db/completion?folder=$FOLDER_ID&device=${DEVICE_ID[${PEER[$m]}]}" |
            jq -r '"\(.completion) \(.needBytes) \(.needItems) \(.needDeletes)"') || got=unknown
        if [ "$got" != "100 0 0 0" ]; then
            DETAIL="machine $m sees ${PEER[$m]} at completion, bytes, items, deletes [$got]"
            return 1
        fi
    done
}

# tree MACHINE: every file of the folder with its checksum, leaving out
# Syncthing's own marker and temporaries.
tree_of() {
    (cd "${DATA[$1]}" && find . -type f ! -path './.stfolder/*' ! -name '.syncthing.*.tmp' \
        -print0 | LC_ALL=C sort -z | xargs -0 -r md5sum)
}
trees_equal() {
    if [ "$(tree_of a)" != "$(tree_of b)" ]; then
        DETAIL="folders differ: $(diff <(tree_of a) <(tree_of b) | grep '^[<>]' | tr '\n' ' ')"
        return 1
    fi
}

# synced: rescans both folders (so nothing waits on the watcher), then waits
# until Syncthing says both are in sync and the two copies are the same
# bytes. A second round catches what the first made: conflict copies.
synced() {
    local m _
    for _ in 1 2 3; do
        for m in "${MACHINES[@]}"; do
            api "$m" POST "/rest/db/scan?folder=$FOLDER_ID" >/dev/null ||
                echo "note: the rescan on machine $m failed"
        done
        if poll 30 in_sync && trees_equal; then
            return 0
        fi
    done
    give_up "the folders do not come into sync: $DETAIL"
}

for m in "${MACHINES[@]}"; do
    configure "$m"
done
for m in "${MACHINES[@]}"; do
    share "$m"
    start_syncthing "$m"
done
for m in "${MACHINES[@]}"; do
    poll 30 up_or_ended "$m" || true
    if process_ended "${SYNCTHING_PID[$m]}" || ! api "$m" GET /rest/system/ping >/dev/null; then
        skip "syncthing did not start on machine $m: $(tail -n 5 "$WORK/$m/syncthing.log")"
    fi
done
for m in "${MACHINES[@]}"; do
    folder_config_sound "$m" || give_up "$DETAIL"
done
poll 30 both_connected || skip "the two Syncthings did not connect on 127.0.0.1: $DETAIL"
echo "Syncthing: machine a ${DEVICE_ID[a]:0:7} on ${SYNC_PORT[a]}, machine b ${DEVICE_ID[b]:0:7} on ${SYNC_PORT[b]}"

# ---------------------------------------------------------------------------
# The bars.

# start_bar MACHINE LOGNAME: the bar on that machine's display and folder,
# with homes of that machine's own.
start_bar() {
    local m=$1 home="$WORK/$1/home" pid window
    on "$m"
    (cd "$WORK/cwd" && exec env PATH="$WORK/bin:$PATH" HOME="$home" \
        XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" \
        XDG_RUNTIME_DIR="$WORK/$m/runtime" "$BIN" --data-dir "${DATA[$m]}") \
        >"$WORK/$2.log" 2>&1 &
    pid=$!
    started "$pid"
    BAR_PID[$m]=$pid
    await_bar window "$pid" "$2.log" "the bar starts on machine $m" || give_up "no bar on $m"
    BAR_WIN[$m]=$window
}

# quit_bar MACHINE: 終, and the program ends.
quit_bar() {
    on "$1"
    activate "${BAR_WIN[$1]}"
    click_at "${BAR_WIN[$1]}" "${BAR_QUIT[@]}"
    poll 10 process_ended "${BAR_PID[$1]}" || give_up "終 does not end the bar on machine $1"
}

open_editor() {
    local m=$1 window
    on "$m"
    activate "${BAR_WIN[$m]}"
    click_at "${BAR_WIN[$m]}" "${BAR_REGISTER[@]}"
    poll 10 found_window "${BAR_PID[$m]}" "$EDITOR_TITLE" ||
        give_up "登 does not open the editor on machine $m: $DETAIL"
    window=$(window_titled "${BAR_PID[$m]}" "$EDITOR_TITLE")
    EDITOR_WIN[$m]=$window
    activate "$window"
}

# fill MACHINE TEXT X Y: the editor's box at X,Y emptied and the text put
# in through the clipboard (Ctrl+V), as an input method would hand it over,
# then copied back to see that it is all there. (xdotool's typing of
# characters missing from the keyboard map remaps a key for each, and the
# program now and then takes such a key before the new map: characters get
# lost or land in the other box.)
fill() {
    local m=$1 text=$2 owner _
    shift 2
    on "$m"
    for _ in 1 2 3; do
        printf '%s' "$text" >"$WORK/$m/typed"
        xclip -quiet -selection clipboard -i "$WORK/$m/typed" >/dev/null 2>&1 &
        owner=$!
        started "$owner"
        poll 3 clipboard_is "$text" || true
        click_at "${EDITOR_WIN[$m]}" "$@"
        xdo key ctrl+a BackSpace ctrl+v
        sleep 0.2
        xdo key ctrl+a ctrl+c
        poll 3 process_ended "$owner" || true # the copy took the clipboard over
        stop_process "$owner"
        poll 2 clipboard_is "$text" && return 0
        echo "note: machine $m's box took [$(clipboard)] for [$text]; putting it in again"
    done
    give_up "machine $m's editor does not take [$text]"
}

# body_file_holds MACHINE BODY: some body file holds exactly BODY and CR LF.
body_file_holds() {
    local f
    printf '%s\r\n' "$2" | iconv -f UTF-8 -t CP932 >"$WORK/wanted-body"
    for f in "${DATA[$1]}"/data/stp*.txt; do
        cmp -s "$f" "$WORK/wanted-body" && return 0
    done
    DETAIL="no body file on machine $1 holds [$2]"
    return 1
}

# add_stamp MACHINE TITLE BODY: typed into the open editor and 新規登録.
add_stamp() {
    fill "$1" "$2" "${EDITOR_TITLE_BOX[@]}"
    fill "$1" "$3" "${EDITOR_BODY_BOX[@]}"
    click_at "${EDITOR_WIN[$1]}" "${EDITOR_ADD[@]}"
    poll 5 body_file_holds "$1" "$3" ||
        give_up "新規登録 on machine $1: $DETAIL; windows: $(describe_windows "${BAR_PID[$1]}" | tr '\n\t' '; ')"
}

# select_in_editor MACHINE ROW: that row of the open editor chosen, with the
# keys from the first, as the list is short.
select_in_editor() {
    local i
    on "$1"
    click_at "${EDITOR_WIN[$1]}" "${EDITOR_ROW0[@]}"
    xdo key Home
    for ((i = 0; i < $2; i++)); do
        xdo key Down
    done
}

# boxes MACHINE: the bar's windows other than the bar and the editor.
boxes() {
    local w
    for w in $(visible_windows "${BAR_PID[$1]}"); do
        [ "$w" = "${BAR_WIN[$1]}" ] || [ "$w" = "${EDITOR_WIN[$1]:-}" ] || echo "$w"
    done
}
closed_or_box() {
    window_gone "${EDITOR_WIN[$1]}" || [ -n "$(boxes "$1")" ]
}

# close_editor MACHINE: 終了; a box the bar shows then (it kept an outside
# version of stamp.dat, say) is noted and answered.
close_editor() {
    local m=$1 box
    on "$m"
    click_at "${EDITOR_WIN[$m]}" "${EDITOR_CLOSE[@]}"
    poll 10 closed_or_box "$m" || true
    sleep 0.3 # a box that follows the close
    for box in $(boxes "$m"); do
        echo "note: machine $m showed a box titled [$(window_name "$box")] after 終了"
        activate "$box"
        xdo key Return
        poll 5 window_gone "$box" || true
    done
    poll 10 window_gone "${EDITOR_WIN[$m]}" || give_up "終了 does not close the editor on $m"
    EDITOR_WIN[$m]=""
}

# titles MACHINE: the titles that machine's stamp.dat lists, in order, one
# a line.
titles() {
    iconv -f CP932 -t UTF-8 "${DATA[$1]}/stamp.dat" 2>/dev/null | tr -d '\r' | awk 'NR % 2 == 1'
}

# row_of MACHINE TITLE: its row in the list (from 0), or nothing.
row_of() {
    local n
    n=$(titles "$1" | grep -nxF -- "$2" | head -n 1 | cut -d: -f1 || true)
    [ -z "$n" ] || echo $((n - 1))
}

# pastes MACHINE TITLE BODY: the title is in that machine's list, and using
# its row in the bar (a click on the list for the keys, Home, then the down
# key to it) puts the body on that machine's clipboard.
pastes() {
    local m=$1 row i
    on "$m"
    row=$(row_of "$m" "$2")
    if [ -z "$row" ]; then
        DETAIL="[$2] is not in machine $m's list: [$(titles "$m" | tr '\n' '|')]"
        return 1
    fi
    activate "${BAR_WIN[$m]}"
    click_at "${BAR_WIN[$m]}" "$BAR_ROW_X" "${BAR_ROW_Y[0]}"
    xdo key Home
    for ((i = 0; i < row; i++)); do
        xdo key Down
    done
    if ! poll 1 clipboard_is "$3"; then
        DETAIL="machine $m, row $row [$2]: $DETAIL"
        return 1
    fi
}

# not_listed MACHINE TITLE
not_listed() {
    if [ -n "$(row_of "$1" "$2")" ]; then
        DETAIL="[$2] is in machine $1's list: [$(titles "$1" | tr '\n' '|')]"
        return 1
    fi
}

# expect_everywhere TITLE BODY: on both machines, the title is listed and
# pastes its body. The bar takes a changed stamp.dat a moment after it came,
# so each look is tried for a few seconds.
expect_everywhere() {
    local m
    for m in "${MACHINES[@]}"; do
        expect_within 8 "machine $m lists 「$1」 and it pastes 「$2」" pastes "$m" "$1" "$2"
    done
}

conflict_copies() {
    find "${DATA[a]}" "${DATA[b]}" -name '*.sync-conflict-*' -printf '%P ' | tr -s ' '
}

some_box() {
    [ -n "$(boxes a)$(boxes b)" ]
}

# answer_merge_boxes: a bar that took in a sync tool's conflict copies says
# so in a box; each such box is answered. MERGE_BOXES counts them.
answer_merge_boxes() {
    local m box
    MERGE_BOXES=0
    poll 8 some_box || return 0
    sleep 0.5 # the other machine's box, when both take the copies in
    for m in "${MACHINES[@]}"; do
        on "$m"
        for box in $(boxes "$m"); do
            echo "note: machine $m showed a box titled [$(window_name "$box")]"
            activate "$box"
            xdo key Return
            poll 5 window_gone "$box" || true
            MERGE_BOXES=$((MERGE_BOXES + 1))
        done
    done
}

# ---------------------------------------------------------------------------
# The start: machine a makes the stamps, which come to machine b.

# The usage text in the folder, so the first stamp (RUN) opens a file instead
# of a box that would take the keys.
printf 'usage\r\n' >"${DATA[a]}/stamp.txt"
start_bar a a-bar
expect_within 5 "the first start on machine a writes stamp.dat" test -s "${DATA[a]}/stamp.dat"
synced
start_bar b b-bar
mapfile -t DEFAULT_TITLES < <(iconv -f CP932 -t UTF-8 "$FIXTURES/default_stamp.dat" |
    tr -d '\r' | awk 'NR % 2 == 1')
expect_everywhere "${DEFAULT_TITLES[2]}" "mokulo@vorkel.example"

# 1. Both offline, each adds a stamp, then a retitles another stamp.
scenario_offline_adds() {
    echo "# 1. offline: both add a stamp, a retitles another"
    offline
    open_editor a
    add_stamp a "A専用の八" "Aの本文HACHI"
    close_editor a
    open_editor b
    add_stamp b "B専用の八" "Bの本文HACHI"
    close_editor b
    open_editor a
    select_in_editor a 2
    fill a "連絡先A変更" "${EDITOR_TITLE_BOX[@]}"
    click_at "${EDITOR_WIN[a]}" "${EDITOR_CHANGE[@]}"
    close_editor a
    online
    synced
    # Both changed stamp.dat while apart: Syncthing keeps one version and
    # leaves the other as a conflict copy, which a bar takes in and says so.
    echo "note: conflict copies: [$(conflict_copies)]"
    answer_merge_boxes
    expect "a bar that took in the conflict copy said so in a box" test "$MERGE_BOXES" -ge 1
    synced
    expect "no conflict copy is left in either folder" test -z "$(conflict_copies)"
    expect_everywhere "A専用の八" "Aの本文HACHI"
    expect_everywhere "B専用の八" "Bの本文HACHI"
    expect_everywhere "連絡先A変更" "mokulo@vorkel.example"
}

# 2. Online, B's editor open and unchanged while A adds and deletes.
scenario_open_editor() {
    echo "# 2. online: b's editor open without a change while a adds and deletes"
    open_editor b
    open_editor a
    add_stamp a "A追加の九" "Aの本文KYUU"
    select_in_editor a 1 # the GO stamp of the first start
    click_at "${EDITOR_WIN[a]}" "${EDITOR_DELETE[@]}"
    poll 5 go_body_gone a || give_up "削除 on machine a: $DETAIL"
    close_editor a
    synced
    close_editor b
    synced
    expect_everywhere "A追加の九" "Aの本文KYUU"
    for m in "${MACHINES[@]}"; do
        expect "machine $m no longer lists 「${DEFAULT_TITLES[1]}」, deleted on a" \
            not_listed "$m" "${DEFAULT_TITLES[1]}"
    done
}
go_body_gone() {
    if body_file_holds "$1" "GO http://www.vorkel.example/"; then
        DETAIL="the GO stamp's body file is still there"
        return 1
    fi
}

# 3. Offline, A rewrites a body; B presses 変更登録 on it, changing nothing.
scenario_noop_change() {
    local row before_dat before_body
    echo "# 3. offline: a rewrites a body, b stores the same stamp unchanged"
    open_editor a
    add_stamp a "共有の十" "十の本文"
    close_editor a
    synced
    offline
    open_editor a
    row=$(row_of a "共有の十")
    select_in_editor a "$row"
    fill a "十の本文（A書き換え）" "${EDITOR_BODY_BOX[@]}"
    click_at "${EDITOR_WIN[a]}" "${EDITOR_CHANGE[@]}"
    poll 5 body_file_holds a "十の本文（A書き換え）" || give_up "変更登録 on machine a: $DETAIL"
    close_editor a
    sleep 1.1 # a write on b now would be newer by the clock too
    open_editor b
    row=$(row_of b "共有の十")
    before_dat=$(file_stamp "${DATA[b]}/stamp.dat")
    before_body=$(for f in "${DATA[b]}"/data/*; do file_stamp "$f"; done)
    select_in_editor b "$row"
    click_at "${EDITOR_WIN[b]}" "${EDITOR_CHANGE[@]}"
    close_editor b
    expect "b's 変更登録 and 終了 with nothing changed leave stamp.dat alone" \
        unchanged "${DATA[b]}/stamp.dat" "$before_dat"
    bodies_unchanged() {
        local now
        now=$(for f in "${DATA[b]}"/data/*; do file_stamp "$f"; done)
        if [ "$now" != "$before_body" ]; then
            DETAIL="$(diff <(echo "$before_body") <(echo "$now") | grep '^[<>]' | tr '\n' ' ')"
            return 1
        fi
    }
    expect "and every body file on b" bodies_unchanged
    online
    synced
    expect_everywhere "共有の十" "十の本文（A書き換え）"
}

# 4. Each bar quits at a place of its own and comes back there.
scenario_places() {
    local m l t w h before_a before_b
    declare -A left top
    echo "# 4. each bar quits at its own place and comes back there"
    for m in "${MACHINES[@]}"; do
        on "$m"
        read -r l t w h <<<"$(outer_geometry "${BAR_WIN[$m]}")"
        if [ "$m" = a ]; then
            drag "${BAR_WIN[$m]}" 120 10 300 200
        else
            drag "${BAR_WIN[$m]}" 120 10 600 500
        fi
        read -r l t w h <<<"$(outer_geometry "${BAR_WIN[$m]}")"
        left[$m]=$l
        top[$m]=$t
        echo "note: machine $m's bar moved to $l,$t"
    done
    quit_bar a
    synced
    quit_bar b
    synced
    for m in "${MACHINES[@]}"; do
        start_bar "$m" "$m-bar-again"
        expect_within 3 "machine $m's bar comes back where it was left on $m (${left[$m]},${top[$m]})" \
            placed_at "$m" "${left[$m]}" "${top[$m]}"
    done

    synced
    before_a=$(folder_state "${DATA[a]}")
    before_b=$(folder_state "${DATA[b]}")
    quit_bar a
    synced
    expect "a quit without a move writes nothing into the shared folder on a" \
        same_state "$before_a" "$(folder_state "${DATA[a]}")"
    expect "nor on b" same_state "$before_b" "$(folder_state "${DATA[b]}")"
}
placed_at() {
    local l t
    on "$1"
    read -r l t _ <<<"$(outer_geometry "${BAR_WIN[$1]}")"
    if [ $((l - $2)) -gt 1 ] || [ $(($2 - l)) -gt 1 ] || [ $((t - $3)) -gt 1 ] ||
        [ $(($3 - t)) -gt 1 ]; then
        DETAIL="the bar stands at $l,$t"
        return 1
    fi
}
same_state() {
    if [ "$1" != "$2" ]; then
        DETAIL="$(diff <(echo "$1") <(echo "$2") | grep '^[<>]' | tr '\n' ' ')"
        return 1
    fi
}

scenario_offline_adds
scenario_open_editor
scenario_noop_change
scenario_places
end_scenario a-bar.log b-bar.log a-bar-again.log b-bar-again.log
