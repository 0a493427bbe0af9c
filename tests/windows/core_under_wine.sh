#!/usr/bin/env bash
# Cross-builds the core and its tests for Windows (MinGW-w64, the windows-core
# preset) and runs them under Wine, in a Wine prefix of their own that is
# thrown away afterwards.
#
# Wine runs with the C.UTF-8 locale: its ANSI code page is then 1252, not 932,
# so a conversion or a path that leaned on the ANSI code page instead of
# naming code page 932 (or using wide paths) fails here.
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in x86_64-w64-mingw32-g++-posix wineboot wineserver; do
    if ! command -v "$tool" >/dev/null; then
        echo "missing $tool (scripts/install-deps.sh test installs it)" >&2
        exit 1
    fi
done

cmake --preset windows-core >/dev/null
cmake --build --preset windows-core

work=$(mktemp -d "${TMPDIR:-/tmp}/mokulo-wine.XXXXXX")
export WINEPREFIX="$work/prefix" HOME="$work/home" WINEDEBUG=-all WINEARCH=win64
export LC_ALL=C.UTF-8
# No window of Wine's own (the first start's progress box) needs a display.
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$WINEPREFIX"

finish() {
    # Without this, Wine's background processes outlive the tests.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

started=$(date +%s)
# One server for the whole run: each test program then starts in a fraction
# of a second instead of bringing up Wine's services again.
wineserver -p
wineboot -i >/dev/null 2>&1
echo "Wine prefix ready in $(($(date +%s) - started)) s"

ctest --preset windows-core -j2
