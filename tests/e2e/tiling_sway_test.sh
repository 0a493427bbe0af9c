#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The bar under sway, a tiling Wayland compositor, through XWayland: sway
# lets it float at its own size (227 × 67) rather than filling the output,
# and it stays so beside a tiled xterm. Sway runs headless, as a normal user
# (nobody when the test runs as root, since sway refuses root). A screenshot
# (grim) is left in the artifact folder.
#
# Usage: tiling_sway_test.sh MOKULO_EXECUTABLE ARTIFACT_FOLDER
# Exits 77 (skipped), saying why, where sway, XWayland, grim or xterm is
# missing, or where run as root without setpriv.
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 MOKULO_EXECUTABLE ARTIFACT_FOLDER" >&2
    exit 2
fi
ARTIFACTS=$2
export LC_ALL=C.UTF-8
for tool in sway swaymsg Xwayland grim xterm jq; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (packages sway, xwayland, grim, xterm and jq)"
        exit 77
    fi
done
RUN_AS=()
if [ "$(id -u)" -eq 0 ]; then
    if ! command -v setpriv >/dev/null; then
        echo "skipped: sway refuses root, and setpriv (util-linux) is missing to run it as nobody"
        exit 77
    fi
    RUN_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
make_work mokulo-tiling-sway
mkdir -p "$ARTIFACTS"
# Everything the user running sway touches lies in a folder of theirs.
chmod 755 "$WORK"
USER_DIR="$WORK/user"
mkdir -p "$USER_DIR/runtime" "$USER_DIR/data" "$USER_DIR/cwd"
chmod 700 "$USER_DIR/runtime"
cp "$1" "$USER_DIR/mokulo"
[ ${#RUN_AS[@]} -eq 0 ] || chown -R nobody:nogroup "$USER_DIR"
BIN="$USER_DIR/mokulo"
CWD="$USER_DIR/cwd"
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
SESSION=(XDG_RUNTIME_DIR="$USER_DIR/runtime" HOME="$USER_DIR" XDG_CONFIG_HOME="$USER_DIR/config")

cat >"$WORK/sway.config" <<'CONFIG'
xwayland enable
output * mode 1280x1024
CONFIG
chmod 644 "$WORK/sway.config"
${RUN_AS[@]+"${RUN_AS[@]}"} env "${SESSION[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman sway -c "$WORK/sway.config" >"$WORK/sway.log" 2>&1 &
started $!

socket_there() {
    SWAYSOCK=$(find "$USER_DIR/runtime" -maxdepth 1 -name 'sway-ipc.*.sock' | head -n 1)
    [ -n "$SWAYSOCK" ] && swaymsg -s "$SWAYSOCK" -t get_version >/dev/null 2>&1
}
poll 20 socket_there || give_up "sway did not start: $(tail -n 20 "$WORK/sway.log")"
export SWAYSOCK
pass "sway runs headless as $(${RUN_AS[@]+"${RUN_AS[@]}"} id -un)"

# XWayland's display, as sway hands it to the programs it starts.
swaymsg "exec echo \$DISPLAY \$WAYLAND_DISPLAY >$USER_DIR/session" >/dev/null
session_known() { [ -s "$USER_DIR/session" ]; }
poll 10 session_known || give_up "sway runs no commands: $(tail -n 20 "$WORK/sway.log")"
read -r X_DISPLAY WAYLAND_NAME <"$USER_DIR/session"
[ -n "${WAYLAND_NAME:-}" ] || give_up "sway gives no XWayland display: $(cat "$USER_DIR/session")"
SESSION+=(DISPLAY="$X_DISPLAY" QT_QPA_PLATFORM=xcb)

# sway_node CLASS: the container of sway's tree that holds the X window of
# that class, with "floating" true when it lies among a workspace's floating
# containers.
sway_node() {
    swaymsg -t get_tree | jq -c --arg class "$1" '
        [.. | objects | select(.type? == "workspace")
         | (.floating_nodes[] | .. | objects | select(.window_properties?.class? == $class)
            | . + {floating: true}),
           (.nodes[] | .. | objects | select(.window_properties?.class? == $class)
            | . + {floating: false})] | first'
}

floating_at_size() {
    local node
    node=$(sway_node "$1")
    if [ "$(jq -r '.floating' <<<"$node")" != true ] ||
        [ "$(jq -r '"\(.rect.width) \(.rect.height)"' <<<"$node")" != "$2 $3" ]; then
        DETAIL="sway holds it as $(jq -c '{floating, rect, window_rect}' <<<"$node")"
        return 1
    fi
}

shown_by_sway() {
    [ "$(sway_node "$1")" != null ] || {
        DETAIL="sway shows: $(swaymsg -t get_tree | jq -c '[.. | objects | .window_properties? | select(.)]')"
        return 1
    }
}

start_mokulo_on P bar "$USER_DIR/data" "${SESSION[@]}"
expect_within 20 "the bar window appears under sway" shown_by_sway Mokulo
expect_within 3 "sway lets the bar float at its own size, 227 × 67" floating_at_size Mokulo 227 67

# A window started later is tiled beside it; the bar floats on.
${RUN_AS[@]+"${RUN_AS[@]}"} env "${SESSION[@]}" xterm -class MokuloE2eXterm >"$WORK/xterm.log" 2>&1 &
started $!
expect_within 10 "an xterm started after it shows" shown_by_sway MokuloE2eXterm
expect "the bar still floats at 227 × 67" floating_at_size Mokulo 227 67
sleep 1.2 # a tick, so that the screenshot shows the clock
${RUN_AS[@]+"${RUN_AS[@]}"} env "${SESSION[@]}" WAYLAND_DISPLAY="$WAYLAND_NAME" \
    grim "$USER_DIR/bar-sway.png" 2>"$WORK/grim.log" &&
    cp "$USER_DIR/bar-sway.png" "$ARTIFACTS/bar-sway.png" &&
    echo "screenshot: $ARTIFACTS/bar-sway.png" ||
    echo "note: no screenshot: $(cat "$WORK/grim.log")"

end_scenario bar.log sway.log xterm.log
