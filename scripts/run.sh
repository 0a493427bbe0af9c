#!/usr/bin/env bash
# Builds Mokulo and starts the bar.
#
# The bar keeps its stamps beside its executable, so it is copied into a
# folder of its own first: $MOKULO_HOME, by default ~/Mokulo. Rebuilding and
# running again keeps the stamps there.
#
# Without a display (no DISPLAY and no WAYLAND_DISPLAY) the bar starts under
# a virtual X display, and a screenshot of it is left in that folder.
set -euo pipefail
cd "$(dirname "$0")/.."

headless=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    headless=1
fi

if [ "$headless" -eq 1 ]; then
    scripts/install-deps.sh run-headless
else
    scripts/install-deps.sh build
fi
cmake --preset app
cmake --build --preset app

home="${MOKULO_HOME:-$HOME/Mokulo}"
mkdir -p "$home"
cp build/app/src/app/mokulo "$home/mokulo"
# The usage text that the first stamp opens: a newer build's replaces the one
# an earlier run put there, but one edited since is kept.
if [ -f build/app/packaging/stamp.txt ]; then
    cp --update build/app/packaging/stamp.txt "$home/stamp.txt"
fi

if [ "$headless" -eq 0 ]; then
    echo "Starting the bar from $home"
    exec "$home/mokulo"
fi

echo "No display here: starting the bar under a virtual X display."
children=()
scratch=$(mktemp -d)
cleanup() {
    for pid in "${children[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

display_file="$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" 2>"$scratch/xvfb.log" &
children+=($!)
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.05
done
if [ ! -s "$display_file" ]; then
    echo "Xvfb did not start: $(cat "$scratch/xvfb.log")" >&2
    exit 1
fi
DISPLAY=":$(cat "$display_file")"
export DISPLAY
openbox >/dev/null 2>&1 &
children+=($!)
# A session of its own, gone with it.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 700 "$scratch/runtime"
    export XDG_RUNTIME_DIR="$scratch/runtime"
fi

"$home/mokulo" &
bar=$!
children+=("$bar")
# A first start may build the font cache: allow it half a minute.
for _ in $(seq 300); do
    xdotool search --onlyvisible --pid "$bar" >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 1.5  # a tick of the clock, so the caption shows the time
import -window root "$home/screenshot.png"
echo "The bar runs on display $DISPLAY; a screenshot is in $home/screenshot.png."
echo "Press Ctrl+C to stop it."
wait "$bar"
