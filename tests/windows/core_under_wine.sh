#!/usr/bin/env bash
# Cross-builds the core and its tests for Windows (MinGW-w64, the windows-core
# preset) and runs them under Wine, in a Wine prefix of their own that is
# thrown away afterwards.
#
# Wine runs with the C.UTF-8 locale: its ANSI code page is then 1252, not 932,
# so a conversion or a path that leaned on the ANSI code page instead of
# naming code page 932 (or using wide paths) fails here. The error texts are
# then checked once more under a Japanese locale, where Windows words them in
# Japanese and the C library's narrow texts come in code page 932.
set -euo pipefail
cd "$(dirname "$0")/../.."

for tool in x86_64-w64-mingw32-g++-posix wine wineboot wineserver localedef; do
    if ! command -v "$tool" >/dev/null; then
        echo "missing $tool (scripts/install-deps.sh test installs it)" >&2
        exit 1
    fi
done
if [ ! -f /usr/share/i18n/locales/ja_JP ]; then
    echo "missing the ja_JP locale source (scripts/install-deps.sh test installs locales)" >&2
    exit 1
fi

cmake --preset windows-core >/dev/null
cmake --build --preset windows-core

# The Japanese locale, built once into the build folder: no root needed and
# nothing of the system changed.
locales="$PWD/build/windows-core/locales"
if [ ! -d "$locales/ja_JP.UTF-8" ]; then
    mkdir -p "$locales"
    localedef -i ja_JP -f UTF-8 "$locales/ja_JP.UTF-8"
fi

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

# A test that finds no Japanese Windows skips itself; here it must run.
japanese=$(LOCPATH="$locales" LC_ALL=ja_JP.UTF-8 \
    wine build/windows-core/tests/core/core_tests.exe --gtest_filter='ErrorText.*' 2>&1) || {
    echo "$japanese"
    exit 1
}
if grep -q '^\[  SKIPPED \]' <<<"$japanese"; then
    echo "$japanese"
    echo "Wine did not take the Japanese locale: the error texts went unchecked" >&2
    exit 1
fi
echo "error texts under a Japanese locale: passed"
