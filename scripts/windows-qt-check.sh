#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Builds the whole bar for Windows with MinGW-w64 against a static Qt 6.4.2
# made from Debian's own qt6-base source, and proves it under Wine: the Qt
# test programs offscreen, then mokulo.exe on a virtual X display.
#
# Usage: scripts/windows-qt-check.sh [qt]
#   qt   only build (or find) the cached Qt and stop.
#
# The Qt build takes 25 to 40 minutes on two cores the first time; it is kept
# in ~/.cache/mokulo (or $MOKULO_CACHE) under a name that carries a hash of
# its configure line, so a changed line builds a fresh one beside it.
# Set MOKULO_WIN_KEEP=1 to keep the Wine prefix and logs of the run.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd -P)

QT_VERSION=6.4.2
CACHE=${MOKULO_CACHE:-$HOME/.cache/mokulo}
JOBS=${MOKULO_JOBS:-2}
TOOLCHAIN=$ROOT/cmake/toolchains/mingw-w64-x86_64.cmake

# Only what the bar and its tests use. Windows-only parts whose third-party
# headers Debian leaves out of its source (wintab for tablets, used by the
# tablet events and the Direct2D plugin) are switched off with them. Without
# Direct2D, Qt 6.4 leaves the DirectWrite 3 font database out of Gui while
# the Windows plugin still calls it, so that goes too (GDI fonts serve).
# -optimize-size (-Os) takes a third off the stripped mokulo.exe (20.4 MB to
# 14.4 MB) and nothing the bar does is slower for it.
QT_FLAGS=(
    -release -optimize-size -static -static-runtime -xplatform win32-g++
    -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -no-feature-vulkan
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-printsupport
    -no-feature-concurrent -no-feature-androiddeployqt
    -no-feature-tabletevent -no-feature-direct2d -no-feature-directwrite3
    -qt-zlib -qt-pcre -qt-libpng -qt-freetype -qt-harfbuzz -no-libjpeg
)

now_s() { date +%s; }
# Status goes to standard error: some of it is printed inside a captured output.
say() { echo "== $*" >&2; }

# ---------------------------------------------------------------------------
# Packages, and Debian's source of qt6-base.

scripts/install-deps.sh windows-qt

ensure_deb_src() {
    if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    say "adding a deb-src line for bookworm (apt-get source needs one)"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" tee /etc/apt/sources.list.d/mokulo-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    "${sudo[@]}" apt-get update -qq
}

qt_source() {
    local dir=$CACHE/src/qt6-base
    if [ ! -f "$dir/.mokulo-unpacked" ]; then
        ensure_deb_src
        mkdir -p "$CACHE/src"
        rm -rf "$dir"
        # This very version if the archive still has it, else the one it has.
        if ! (cd "$CACHE/src" && apt-get source --download-only "qt6-base=$QT_VERSION*" \
            >/dev/null 2>&1); then
            (cd "$CACHE/src" && apt-get source --download-only qt6-base >/dev/null)
        fi
        local dsc=("$CACHE"/src/qt6-base_"$QT_VERSION"*.dsc)
        dpkg-source -x "${dsc[0]}" "$dir" >/dev/null
        touch "$dir/.mokulo-unpacked"
    fi
    echo "$dir"
}

# ---------------------------------------------------------------------------
# The static Qt for MinGW, host tools (moc, rcc, uic) from the installed Qt.

qt_prefix() {
    local hash
    hash=$({
        printf '%s\n' "${QT_FLAGS[@]}"
        x86_64-w64-mingw32-g++-posix --version | head -n 1
    } | sha256sum | cut -c1-12)
    echo "$CACHE/qt-$QT_VERSION-mingw-static-$hash"
}

QT_BUILD_SECONDS=cached
build_qt() {
    local prefix=$1 source build started
    if [ -f "$prefix/.mokulo-complete" ]; then
        say "static Qt for MinGW found in $prefix"
        return
    fi
    source=$(qt_source)
    build=$prefix.build
    rm -rf "$prefix" "$build"
    mkdir -p "$build"
    # The installed Qt keeps the toolchain file's path; a copy beside it
    # outlives the checkout it was built from.
    cp "$TOOLCHAIN" "$build/toolchain.cmake"
    say "building static Qt $QT_VERSION for MinGW into $prefix (log: $build/build.log)"
    started=$(now_s)
    (
        cd "$build"
        nice -n 10 "$source/configure" -prefix "$prefix" -qt-host-path /usr "${QT_FLAGS[@]}" -- \
            -G Ninja -DCMAKE_TOOLCHAIN_FILE="$build/toolchain.cmake" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
        nice -n 10 cmake --build . --parallel "$JOBS"
        cmake --install .
    ) >"$build/build.log" 2>&1 || {
        tail -n 40 "$build/build.log"
        echo "the Qt build failed; its log: $build/build.log" >&2
        exit 1
    }
    QT_BUILD_SECONDS=$(($(now_s) - started))
    mv "$build/build.log" "$prefix/build.log"
    echo "$QT_BUILD_SECONDS" >"$prefix/build-seconds"
    touch "$prefix/.mokulo-complete"
    rm -rf "$build"
}

QT_PREFIX=$(qt_prefix)
build_qt "$QT_PREFIX"
if [ "${1:-}" = qt ]; then
    echo "static Qt: $QT_PREFIX"
    exit 0
fi

# ---------------------------------------------------------------------------
# mokulo.exe and the Qt test programs.

export MOKULO_WINDOWS_QT=$QT_PREFIX
# The zip's notices come from the attribution files of this source.
MOKULO_WINDOWS_QT_SOURCE=$(qt_source)
export MOKULO_WINDOWS_QT_SOURCE
say "building mokulo.exe and the Qt tests (windows preset)"
started=$(now_s)
# A build folder configured against another Qt (an earlier configure line)
# keeps that Qt in its cache: it is configured afresh then.
fresh=()
if [ -f "$ROOT/build/windows/CMakeCache.txt" ] &&
    ! grep -qF "Qt6_DIR:PATH=$QT_PREFIX/" "$ROOT/build/windows/CMakeCache.txt"; then
    fresh=(--fresh)
fi
cmake --preset windows "${fresh[@]}" >/dev/null
nice -n 10 cmake --build --preset windows --parallel "$JOBS"
APP_BUILD_SECONDS=$(($(now_s) - started))
BUILD=$ROOT/build/windows
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
# Qt's project setup puts every Windows program in the build folder's top,
# beside each other, where a static build needs nothing else anyway.
EXE=$BUILD/mokulo.exe
EXE_BYTES=$(stat -c %s "$EXE")
x86_64-w64-mingw32-strip -o "$BUILD/mokulo-stripped.exe" "$EXE"
STRIPPED_BYTES=$(stat -c %s "$BUILD/mokulo-stripped.exe")

say "the portable zip (cpack --preset windows-zip)"
rm -rf "$ROOT/build/package-windows"
cpack --preset windows-zip >/dev/null
ZIP=$ROOT/build/package-windows/mokulo-2.1-win64.zip
ZIP_BYTES=$(stat -c %s "$ZIP")

# ---------------------------------------------------------------------------
# Wine: a prefix of its own, one server for the whole run. The checks, the
# processes started and the clean-up are those of the end-to-end tests.

# shellcheck source=../tests/e2e/e2e_lib.sh
source "$ROOT/tests/e2e/e2e_lib.sh"
KEEP_WORK=${MOKULO_WIN_KEEP:-0}
# The Wine server outlives the processes it serves; it goes before the prefix.
on_cleanup() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}
require_tools wineserver Xvfb openbox xdotool xclip xprop xwininfo xmessage import iconv timeout
make_work mokulo-win-check
export WINEPREFIX="$WORK/prefix" HOME="$WORK/home" WINEDEBUG=-all WINEARCH=win64
# UTF-8 file names on the Linux side; Windows' ANSI code page is then 1252,
# so nothing that leans on it instead of code page 932 gets by.
export LC_ALL=C.UTF-8
WINE=$(command -v wine64 || echo /usr/lib/wine/wine64)
mkdir -p "$HOME" "$WINEPREFIX"
(
    unset DISPLAY
    wineserver -p
    wineboot -i >/dev/null 2>&1
)

# Windows path of a Linux path: Wine maps / to drive Z:.
winpath() {
    printf 'Z:%s' "${1//\//\\}"
}

# ---------------------------------------------------------------------------
# Qt tests, offscreen. Under Wine a test's console output is unreliable, so
# each writes JUnit XML to a file, which is read back. Wine hands no QT_*
# variable of Linux to Windows programs; WINEQT_* ones arrive as QT_*.

run_qt_test() {
    local exe=$1 name result status=0 summary tests failures errors
    name=$(basename "$exe" .exe)
    result="$WORK/$name.xml"
    (cd "$(dirname "$exe")" &&
        WINEQT_QPA_PLATFORM=offscreen \
            WINEQT_QPA_FONTDIR="$(winpath /usr/share/fonts/opentype/ipafont-gothic)" \
            timeout 300 "$WINE" "$exe" -o "$(winpath "$result"),junitxml" -o -,txt) \
        >"$WORK/$name.log" 2>&1 || status=$?
    summary=$(grep -m 1 -o '<testsuite [^>]*>' "$result" 2>/dev/null || true)
    tests=$(sed -n 's/.* tests="\([0-9]*\)".*/\1/p' <<<"$summary")
    failures=$(sed -n 's/.* failures="\([0-9]*\)".*/\1/p' <<<"$summary")
    errors=$(sed -n 's/.* errors="\([0-9]*\)".*/\1/p' <<<"$summary")
    if [ -z "$tests" ]; then
        fail "$name: no result file (exit status $status)"
        tail -n 20 "$WORK/$name.log"
    elif [ "$status" -ne 0 ] || [ "${failures:-0}" -ne 0 ] || [ "${errors:-0}" -ne 0 ]; then
        fail "$name: $tests test functions, $failures failed, $errors errors (exit status $status)"
        grep -B2 -A6 '<failure' "$result" | head -n 40 || true
    else
        pass "$name: $tests test functions"
    fi
}

say "Qt tests under Wine (offscreen)"
started=$(now_s)
qt_tests=("$BUILD"/platform_*_test.exe "$BUILD"/ui_*_test.exe "$BUILD"/app_*_test.exe)
if [ ! -e "${qt_tests[0]}" ]; then
    fail "the Qt tests were built into $BUILD"
fi
for exe in "${qt_tests[@]}"; do
    [ -e "$exe" ] && run_qt_test "$exe"
done
QT_TESTS_SECONDS=$(($(now_s) - started))

# ---------------------------------------------------------------------------
# mokulo.exe on a virtual X display with a window manager, used as a person
# would: its caption, a stamp, the calculator, a missing RUN target, 終.

e2e_check() {
    local app pid started_ms BAR dat_fixture=$ROOT/tests/core/fixtures/default_stamp.dat
    start_display
    # Wine's own desktop process, which also bridges the clipboard to X,
    # must start on this display: a fresh server, then, with DISPLAY set.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    wineserver -p

    # A folder with a Japanese name: the program finds its folder, and writes
    # and names its files there, through wide paths.
    app="$WORK/アプリ フォルダ"
    mkdir -p "$app"
    unzip -q "$ZIP" -d "$app"
    expect "the zip holds mokulo.exe, the usage text, README.txt, the licences and notices" \
        only_entries "$app" "GPL-3.txt LGPL-3.txt LICENSE MinGW-w64.txt QT-THIRD-PARTY-NOTICES.txt README.txt mokulo.exe stamp.txt "
    # The notices of what the static Qt bundles, each known by words of its
    # own licence or copyright lines; libjpeg is left out of this Qt.
    notices_name() {
        if ! grep -qF "$1" "$app/QT-THIRD-PARTY-NOTICES.txt"; then
            DETAIL="no \"$1\" in QT-THIRD-PARTY-NOTICES.txt"
            return 1
        fi
    }
    local part
    for part in "The Qt Company" "Jean-loup Gailly" "PNG Reference Library" "PCRE2" \
        "The FreeType Project" "HarfBuzz" "the V8 project authors" "MD4C" "Unicode, Inc."; do
        expect "QT-THIRD-PARTY-NOTICES.txt carries \"$part\"" notices_name "$part"
    done
    no_libjpeg() {
        if grep -qF "Independent JPEG Group" "$app/QT-THIRD-PARTY-NOTICES.txt"; then
            DETAIL="libjpeg's notice is there"
            return 1
        fi
    }
    expect "and nothing of libjpeg, which this Qt leaves out" no_libjpeg
    expect "MinGW-w64.txt carries the runtime's notices" \
        grep -qF "the mingw-w64 project" "$app/MinGW-w64.txt"
    # Each strip stamps the time into the PE header: the size tells.
    stripped_size() {
        local size
        size=$(stat -c %s "$app/mokulo.exe")
        if [ "$size" != "$STRIPPED_BYTES" ]; then
            DETAIL="$size bytes, the stripped program has $STRIPPED_BYTES"
            return 1
        fi
    }
    expect "its mokulo.exe is the stripped program" stripped_size
    cp_crlf_text() {
        if ! iconv -f CP932 -t UTF-8 "$1" >/dev/null 2>&1 || ! grep -q $'\r$' "$1" ||
            grep -q $'[^\r]$' "$1"; then
            DETAIL="$(file "$1")"
            return 1
        fi
    }
    expect "stamp.txt is code page 932 with CR LF" cp_crlf_text "$app/stamp.txt"
    expect "README.txt is code page 932 with CR LF" cp_crlf_text "$app/README.txt"
    # --version typed in a console: cmd in a terminal of its own (script
    # gives Wine one, so cmd has a real console), mokulo.exe started from it
    # and waited for, as a GUI program is not. It attaches to cmd's console.
    console_says_version() {
        local out
        out=$(cd "$app" && timeout 120 script -qec "$WINE cmd /c start /wait mokulo.exe --version" \
            /dev/null </dev/null 2>&1) || true
        if ! grep -qF "Mokulo $VERSION" <<<"$out"; then
            DETAIL="the console showed [$(tr -d '\r' <<<"$out" | tail -n 5)]"
            return 1
        fi
    }
    expect "\"mokulo.exe --version\" in cmd prints \"Mokulo $VERSION\" there" console_says_version
    redirected_version() {
        (cd "$app" && timeout 60 "$WINE" mokulo.exe --version >"$WORK/version.txt" 2>&1 </dev/null) || true
        if [ "$(cat "$WORK/version.txt")" != "Mokulo $VERSION"$'\r' ]; then
            DETAIL="it wrote [$(cat -A "$WORK/version.txt")]"
            return 1
        fi
    }
    expect "\"mokulo.exe --version > file\" writes \"Mokulo $VERSION\" and CR LF there" redirected_version
    # Started without a console, from Explorer say: the usage in a box.
    local helped box
    (cd "$WORK/cwd" && exec "$WINE" "$app/mokulo.exe" --bogus) >/dev/null 2>&1 </dev/null &
    helped=$!
    started "$helped"
    expect_within 30 "without a console a wrong option shows the usage in a box" \
        found_window "$helped" "Mokulo"
    box=$(window_titled "$helped" "Mokulo")
    if [ -n "$box" ]; then
        activate "$box"
        xdo key Return
    fi
    expect_within 15 "which ends the program when closed" process_ended "$helped"

    started_ms=$(now_ms)
    (cd "$WORK/cwd" && exec "$WINE" "$app/mokulo.exe") >"$WORK/mokulo.log" 2>&1 &
    pid=$!
    started "$pid"
    await_bar BAR "$pid" mokulo.log "mokulo.exe shows its bar under Wine" 60 || return 0
    E2E_WINDOW_MS=$(($(now_ms) - started_ms))
    pass "mokulo.exe shows its bar under Wine (after $E2E_WINDOW_MS ms)"
    expect_within 10 "the caption becomes the clock" caption_is_clock "$BAR"

    # The bar's own frame: none of the window manager's, the first-run size
    # exactly, the clock whole in its strip (see the screenshot), moved by a
    # drag on the strip.
    expect_within 3 "the bar has no frame of the window manager's" no_wm_frame "$BAR"
    local l t w h
    read -r l t w h <<<"$(outer_geometry "$BAR")"
    expect "at the first-run size it is 227 × 67 pixels ($w × $h)" geometry_is "$BAR" "$l" "$t" 227 67
    activate "$BAR"
    sleep 1.2
    mkdir -p "$BUILD/artifacts"
    import -window "$BAR" "$BUILD/artifacts/bar-wine.png" 2>/dev/null ||
        echo "note: no screenshot of the bar"
    echo "screenshot: $BUILD/artifacts/bar-wine.png"
    drag "$BAR" 120 10 60 40
    expect_within 3 "a drag on the caption strip moves the bar by the drag (60, 40)" \
        geometry_is "$BAR" $((l + 60)) $((t + 40)) 227 67
    drag "$BAR" 226 40 50 0
    expect_within 3 "a drag on the right edge makes it 50 pixels wider" \
        geometry_is "$BAR" $((l + 60)) $((t + 40)) 277 67

    expect_within 3 "stamp.dat beside mokulo.exe is the default index, byte for byte" \
        same_bytes "$app/stamp.dat" "$dat_fixture"
    expect_within 1 "data\\stp00001.txt runs stamp.txt in the program's folder, in code page 932" \
        file_is "$app/data/stp00001.txt" "RUN $(winpath "$app")\\stamp.txt" CP932
    expect_within 1 "nothing is written to the current folder" only_entries "$WORK/cwd" ""

    # The first row, right of the two buttons, holds the RUN stamp of the
    # usage text, taken away for the moment (else Notepad would open it): its
    # text goes to the clipboard, then the shell answers "file not found" and
    # the bar says so.
    mv "$app/stamp.txt" "$WORK/stamp.txt.aside"
    activate "$BAR"
    click_at "$BAR" "$BAR_ROW_X" "${BAR_ROW_Y[0]}"
    expect_within 10 "the RUN stamp of a missing stamp.txt shows \"指定されたファイルを起動できません\"" \
        found_window "$pid" "指定されたファイルを起動できません"
    box=$(window_titled "$pid" "指定されたファイルを起動できません")
    if [ -n "$box" ]; then
        activate "$box"
        xdo key Return
        sleep 0.5
    fi
    expect_within 5 "that stamp's text is on the clipboard" \
        clipboard_is "RUN $(winpath "$app")\\stamp.txt"
    mv "$WORK/stamp.txt.aside" "$app/stamp.txt"

    activate "$BAR"
    xdo type --delay 150 "12+3*4="
    expect_within 5 "\"12+3*4=\" shows 60 in the caption" caption_is "$BAR" 60

    # A second copy in the same folder is refused, and reads and writes
    # nothing there first: the folder's listing and times stay as they were.
    local before second
    before=$(folder_state "$app")
    (cd "$WORK/cwd" && exec "$WINE" "$app/mokulo.exe") >"$WORK/second.log" 2>&1 &
    second=$!
    started "$second"
    expect_within 30 "a second copy shows \"すでに起動されています。\"" found_window "$second" "Mokulo"
    box=$(window_titled "$second" "Mokulo")
    if [ -n "$box" ]; then
        activate "$box"
        xdo key Return
    fi
    expect_within 15 "the second copy ends" process_ended "$second"
    same_folder() {
        if [ "$(folder_state "$app")" != "$before" ]; then
            DETAIL="before: [$before] now: [$(folder_state "$app")]"
            return 1
        fi
    }
    expect "it leaves the program folder's listing and times unchanged" same_folder

    click_at "$BAR" "${BAR_QUIT[@]}" # 終
    expect_within 15 "終 ends the program" process_ended "$pid"
    expect_within 3 "stamp.ini is written: four numbers in print form, CR LF" \
        placement_file_sound "$app/stamp.ini"
    expect "stamp.ini holds the moved and widened bar" \
        placement_matches "$app/stamp.ini" $((l + 60)) $((t + 40)) 277 67
}

say "mokulo.exe under Wine on a virtual display"
E2E_WINDOW_MS=-
started=$(now_s)
e2e_check
E2E_SECONDS=$(($(now_s) - started))

# ---------------------------------------------------------------------------

echo
echo "Figures:"
if [ "$QT_BUILD_SECONDS" = cached ]; then
    echo "  static Qt build:            cached ($(cat "$QT_PREFIX/build-seconds" 2>/dev/null || echo '?') s when built)"
else
    echo "  static Qt build:            $QT_BUILD_SECONDS s"
fi
echo "  mokulo.exe and tests build: $APP_BUILD_SECONDS s"
echo "  mokulo.exe size (static):   $EXE_BYTES bytes, $STRIPPED_BYTES stripped"
echo "  portable zip:               $ZIP_BYTES bytes ($ZIP)"
echo "  Qt tests under Wine:        $QT_TESTS_SECONDS s"
echo "  end-to-end under Wine:      $E2E_SECONDS s (bar shown $E2E_WINDOW_MS ms after start)"
finish
[ "$FAILED" -eq 0 ]
