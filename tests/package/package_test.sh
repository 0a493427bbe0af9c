#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Package test: builds the Debian package, looks inside it and has Debian's
# checkers (lintian, appstreamcli, desktop-file-validate, man) look at it,
# unpacks it into a scratch root and starts the installed program there as an ordinary user
# with an empty home, on a private X display with a window manager; then as
# root, and once with a home where the data folder cannot be made. Last a
# portable copy of the same program, in a folder that user owns.
#
# Usage: tests/package/package_test.sh (from anywhere; builds the app preset).
# Set MOKULO_PACKAGE_KEEP=1 to keep the work folder (logs, files) afterwards.
set -euo pipefail
cd "$(dirname "$0")/../.."

export LC_ALL=C.UTF-8

# shellcheck source=../e2e/e2e_lib.sh
source tests/e2e/e2e_lib.sh
KEEP_WORK=${MOKULO_PACKAGE_KEEP:-0}
# Run by an ordinary user, the test makes the unpacked root read-only (see
# below); it is made writable again, so that it can be removed now or by hand
# when kept.
on_cleanup() {
    [ -z "$WORK" ] || chmod -R u+w "$WORK" 2>/dev/null || true
}

# The program is built below, so only the tools are asked for now.
BIN=""
require_tools cmake cpack dpkg-deb dpkg-shlibdeps desktop-file-validate file iconv setpriv \
    lintian appstreamcli man \
    Xvfb openbox xdotool xprop xmessage

# ---------------------------------------------------------------------------
# The package.

echo "mokulo package test: building the program and the package"
mkdir -p build
rm -f build/package/mokulo_*.deb
{
    cmake --preset app && cmake --build --preset app && cpack --preset deb
} >build/package.log 2>&1 || {
    tail -n 30 build/package.log
    give_up "the package builds (log above, all of it in build/package.log)"
}
debs=(build/package/mokulo_*.deb)
DEB=${debs[0]}
[ -e "$DEB" ] || give_up "cpack leaves build/package/mokulo_*.deb"
pass "the package builds: $DEB"

make_work mokulo-package
# The user the program runs as must reach into the work folder.
chmod 755 "$WORK"

dpkg-deb --contents "$DEB" | awk '{print $NF}' | sed 's|^\./|/|' >"$WORK/contents"
holds() {
    if ! grep -qxF "$1" "$WORK/contents"; then
        DETAIL="not in the package"
        return 1
    fi
}
for file in /usr/bin/mokulo /usr/share/applications/mokulo.desktop \
    /usr/share/icons/hicolor/scalable/apps/mokulo.svg /usr/share/doc/mokulo/stamp.txt \
    /usr/share/doc/mokulo/copyright /usr/share/doc/mokulo/changelog.Debian.gz \
    /usr/share/man/man1/mokulo.1.gz /usr/share/man/ja/man1/mokulo.1.gz \
    /usr/share/metainfo/example.vorkel.mokulo.metainfo.xml; do
    expect "the package holds $file" holds "$file"
done
# Every size a panel, a menu or a software centre may ask for.
ICON_SIZES=(16 22 24 32 48 64 128 256)
for size in "${ICON_SIZES[@]}"; do
    expect "the package holds the ${size}x${size} icon" \
        holds "/usr/share/icons/hicolor/${size}x${size}/apps/mokulo.png"
done
only_under_usr() {
    local stray
    stray=$(grep -v '^/usr/' "$WORK/contents" | grep -vx '/' || true)
    if [ -n "$stray" ]; then
        DETAIL="also $(tr '\n' ' ' <<<"$stray")"
        return 1
    fi
}
expect "the package puts nothing outside /usr" only_under_usr

field_holds() {
    local value
    value=$(dpkg-deb --field "$DEB" "$1")
    if [[ $value != *"$2"* ]]; then
        DETAIL="$1: [$value]"
        return 1
    fi
}
expect "the package is named mokulo" field_holds Package mokulo
expect "it depends on Qt 6 Widgets" field_holds Depends libqt6widgets6
expect "it recommends the IPA Gothic font" field_holds Recommends fonts-ipafont-gothic
expect "it recommends Qt's translations" field_holds Recommends qt6-translations-l10n

# Lintian as Debian's archive runs it. It honours the overrides the package
# installs (packaging/mokulo.lintian-overrides), so every error or warning it
# still prints is a fault, and so is an override that no longer matches one.
lintian_is_clean() {
    local status=0 findings
    lintian --display-info --fail-on error,warning "$DEB" >"$WORK/lintian.log" \
        2>"$WORK/lintian.err" || status=$?
    findings=$(grep -E '^[EW]: |unused-override|mismatched-override' "$WORK/lintian.log" || true)
    if [ -n "$findings" ] || [ "$status" -ne 0 ]; then
        DETAIL="status $status: $(tr '\n' ' ' <<<"${findings:-$(tail -n 3 "$WORK/lintian.err")}")"
        return 1
    fi
}
expect "lintian finds no error or warning" lintian_is_clean

# every_override_says_why FILE: a comment stands right above each override.
every_override_says_why() {
    local bare
    bare=$(awk '/^[^#]/ && !/^[[:space:]]*$/ && previous !~ /^#/ { print } { previous = $0 }' "$1")
    if [ -n "$bare" ]; then
        DETAIL="no reason above: $(tr '\n' ' ' <<<"$bare")"
        return 1
    fi
}
expect "every lintian override gives its reason" every_override_says_why \
    packaging/mokulo.lintian-overrides

ROOT="$WORK/root"
dpkg -x "$DEB" "$ROOT"
expect "the desktop entry is valid" desktop-file-validate "$ROOT/usr/share/applications/mokulo.desktop"

# The installed tree, so that the metainfo's launchable is matched with the
# desktop entry too. Offline: the home page lies in a reserved domain.
metainfo_is_valid() {
    if ! appstreamcli validate-tree --no-net "$ROOT" >"$WORK/appstream.log" 2>&1; then
        DETAIL=$(grep -E '^ *[EW]: ' "$WORK/appstream.log" | tr '\n' ' ')
        return 1
    fi
}
expect "the AppStream metainfo is valid" metainfo_is_valid

# man_page_renders LANGUAGE PAGE: man, asked for mokulo(1) in that language
# among the installed pages, finds PAGE and formats it without a warning. Asked
# this way rather than with -l, man knows the page's language and loads the
# Japanese line breaking rules, as it does for a reader.
man_page_renders() {
    local found
    found=$(MANPATH="$ROOT/usr/share/man" man -w -L "$1" 1 mokulo 2>&1 || true)
    if [ "$found" != "$ROOT$2" ]; then
        DETAIL="man finds [$found]"
        return 1
    fi
    MANPATH="$ROOT/usr/share/man" man -L "$1" --warnings -E UTF-8 1 mokulo \
        >/dev/null 2>"$WORK/man-$1.err" || true
    if [ -s "$WORK/man-$1.err" ]; then
        DETAIL=$(head -n 5 "$WORK/man-$1.err" | tr '\n' ' ')
        return 1
    fi
}
expect "the English manual page renders cleanly" man_page_renders en /usr/share/man/man1/mokulo.1.gz
expect "the Japanese manual page renders cleanly" \
    man_page_renders ja /usr/share/man/ja/man1/mokulo.1.gz

# The copyright file is read by tools as well as people, and lintian does not
# parse it in a built package: every line a field or its continuation, each
# Files paragraph with a copyright and a licence whose text is given, the
# program under the MIT (Expat) licence, and the LGPL-3 terms the Windows build
# with its static Qt is under.
copyright_is_machine_readable() {
    DETAIL=$(awk '
        function close_paragraph() {
            if (files != "") {
                if (!copyright || licence == "") print "Files: " files " lacks Copyright or License"
                used[licence] = 1
                if (files == "*") everything = licence
            }
            if (licence != "" && text) given[licence] = 1
            files = ""; copyright = 0; licence = ""; text = 0; field = ""
        }
        NR == 1 && $0 != "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" {
            print "line 1 is no Format field"
        }
        /^$/ { close_paragraph(); next }
        /^[ \t]/ { if (field == "") print "line " NR " continues no field"; else if (field == "License") text = 1; next }
        /^[A-Za-z-]+:/ {
            field = substr($1, 1, length($1) - 1)
            if (field == "Files") files = $2
            if (field == "Copyright") copyright = 1
            if (field == "License") licence = $2
            next
        }
        { print "line " NR " is neither a field nor a continuation" }
        END {
            close_paragraph()
            for (name in used) if (!(name in given)) print "no text for License " name
            if (everything != "Expat") print "Files: * is under [" everything "], not Expat"
            if (!("LGPL-3" in given)) print "no LGPL-3 paragraph"
        }' "$1" | tr '\n' ' ')
    [ -z "$DETAIL" ]
}
expect "the copyright file is machine-readable" \
    copyright_is_machine_readable "$ROOT/usr/share/doc/mokulo/copyright"

icon_size_is() {
    local got
    got=$(file -b "$1")
    if [[ $got != "PNG image data, $2 x $2,"* ]]; then
        DETAIL="$got"
        return 1
    fi
}
for size in "${ICON_SIZES[@]}"; do
    expect "the ${size}x${size} icon is a PNG of that size" \
        icon_size_is "$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/mokulo.png" "$size"
done

USAGE="$ROOT/usr/share/doc/mokulo/stamp.txt"
usage_is_cp932_of_the_source() {
    if ! iconv -f CP932 -t UTF-8 "$USAGE" | tr -d '\r' | cmp -s - packaging/stamp.txt; then
        DETAIL="it does not read back as packaging/stamp.txt"
        return 1
    fi
}
every_line_ends_in_crlf() {
    local lines crlf
    lines=$(tr -cd '\n' <"$USAGE" | wc -c)
    crlf=$(grep -c $'\r$' "$USAGE" || true)
    if [ "$lines" -eq 0 ] || [ "$lines" != "$crlf" ]; then
        DETAIL="$lines lines, $crlf of them ending in CR LF"
        return 1
    fi
}
expect "stamp.txt is the usage text in code page 932" usage_is_cp932_of_the_source
expect "every line of stamp.txt ends in CR LF" every_line_ends_in_crlf

# ---------------------------------------------------------------------------
# An ordinary user: as root every folder is writable, so the program runs as
# nobody, who may write only its own home. Run by another user, the scratch
# root is made read-only instead.

if [ "$(id -u)" -eq 0 ]; then
    RUN_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
    OWNER=nobody:nogroup
else
    RUN_AS=()
    OWNER=$(id -u):$(id -g)
    chmod -R a-w "$ROOT"
fi

# fresh_folder PATH: an empty folder of the user the program runs as.
fresh_folder() {
    mkdir -p "$1"
    chown "$OWNER" "$1"
    chmod 700 "$1"
}

start_display

# start_as_user PIDVAR LOGNAME HOME PROGRAM: starts the program with a bare
# login environment (XDG_DATA_HOME unset) from a neutral folder and puts its
# process id into PIDVAR.
start_as_user() {
    fresh_folder "$3"
    start_with "$1" "$2" "$3" "$4" "${RUN_AS[@]}"
}

# start_as_root PIDVAR LOGNAME HOME PROGRAM: the same, but as root.
start_as_root() {
    mkdir -p "$3"
    OWNER=root:root start_with "$1" "$2" "$3" "$4"
}

# PROGRAM_ARGS, when set, are handed to the program.
start_with() {
    local -n pid_out=$1
    local name=$2 home=$3 program=$4
    shift 4
    fresh_folder "$home/runtime"
    (cd / && exec "$@" env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$DISPLAY" \
        XDG_RUNTIME_DIR="$home/runtime" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
        "$program" "${PROGRAM_ARGS[@]}") >"$WORK/$name.log" 2>&1 &
    pid_out=$!
    started "$pid_out"
}

# wait_for_bar PID LOGNAME: true once the program shows its window.
wait_for_bar() {
    if wait_for_window "$1" 30; then
        pass "the bar window appears"
        return 0
    fi
    fail "the bar window appears; the program said: $(tr '\n' ' ' <"$WORK/$2.log")"
    return 1
}

exists() {
    if [ ! -e "$1" ]; then
        DETAIL="$1 is missing; found: $(find "$(dirname "$1")" -mindepth 1 -maxdepth 1 -printf '%f ' 2>/dev/null)"
        return 1
    fi
}

absent() {
    if [ -e "$1" ]; then
        DETAIL="$1 exists: $(find "$1" -mindepth 1 -maxdepth 1 -printf '%f ' 2>/dev/null)"
        return 1
    fi
}

snapshot_root() {
    find "$ROOT" -printf '%p %s %T@\n' | sort >"$WORK/root-before"
}

root_untouched() {
    find "$ROOT" -printf '%p %s %T@\n' | sort >"$WORK/root-after"
    if ! cmp -s "$WORK/root-before" "$WORK/root-after"; then
        DETAIL="$(diff "$WORK/root-before" "$WORK/root-after" | grep '^[<>]' | head -n 5 | tr '\n' ' ')"
        return 1
    fi
}

# ---------------------------------------------------------------------------
# The installed program: files in the user's data folder, none beside it.

test_installed() {
    local home="$WORK/home-installed" data
    data="$home/.local/share/mokulo"
    snapshot_root
    local P BAR
    start_as_user P installed "$home" "$ROOT/usr/bin/mokulo"
    wait_for_bar "$P" installed || return 0
    BAR=$(first_window "$P")
    expect_within 5 "the caption becomes the clock" caption_is_clock "$BAR"
    expect "stamp.dat is made in ~/.local/share/mokulo" exists "$data/stamp.dat"
    expect "the data folder is made there" exists "$data/data/stp00004.txt"
    expect "the bar's place is kept in ~/.config/mokulo/places, named after the data folder" \
        exists "$(place_file "$home/.config" "$data")"
    expect "and not in the data folder" absent "$data/stamp.ini"
    expect "the first stamp runs the installed stamp.txt" \
        file_is "$data/data/stp00001.txt" "RUN $ROOT/usr/share/doc/mokulo/stamp.txt"
    expect "nothing is written beside the installed program" root_untouched

    # 終, the lower button at the bar's left edge.
    click_at "$BAR" "${BAR_QUIT[@]}"
    expect_within 5 "終 ends the program with status 0" ended_with "$P" 0
}

# ---------------------------------------------------------------------------
# A portable copy in a folder the user owns keeps its files beside itself.

test_portable() {
    local home="$WORK/home-portable" copy="$WORK/portable"
    fresh_folder "$copy"
    cp "$ROOT/usr/bin/mokulo" "$copy/mokulo"
    chown "$OWNER" "$copy/mokulo"
    local P
    start_as_user P portable "$home" "$copy/mokulo"
    wait_for_bar "$P" portable || return 0
    expect "the portable copy keeps stamp.dat beside itself" exists "$copy/stamp.dat"
    expect "and its stamps' bodies" exists "$copy/data/stp00004.txt"
    expect "and stamp.ini" exists "$copy/stamp.ini"
    expect "its first stamp runs a stamp.txt beside it" \
        file_is "$copy/data/stp00001.txt" "RUN $copy/stamp.txt"
    expect "it makes no per-user data folder" absent "$home/.local/share/mokulo"
    expect "nor a folder of per-user settings" absent "$home/.config/mokulo"
    kill -TERM "$P"
    expect_within 5 "SIGTERM ends the portable copy with status 0" ended_with "$P" 0
}

# Root may write to the program's folder, but an installed program keeps its
# files out of bin all the same: else every later user would take root's.
test_installed_as_root() {
    local home="$WORK/home-root"
    snapshot_root
    local P
    start_as_root P installed-root "$home" "$ROOT/usr/bin/mokulo"
    wait_for_bar "$P" installed-root || return 0
    expect "run by root, stamp.dat is made in root's ~/.local/share/mokulo" \
        exists "$home/.local/share/mokulo/stamp.dat"
    expect "and nothing beside the installed program" root_untouched
    kill -TERM "$P"
    expect_within 5 "SIGTERM ends it with status 0" ended_with "$P" 0
}

# A data folder that cannot be made: a box says so, and the program ends.
test_no_data_folder() {
    local home="$WORK/home-blocked" box
    fresh_folder "$home"
    mkdir -p "$home/.local"
    printf 'not a folder\n' >"$home/.local/share"
    chown -R "$OWNER" "$home/.local"
    snapshot_root
    local P
    start_as_user P blocked "$home" "$ROOT/usr/bin/mokulo"
    expect_within 20 "without a data folder a message box (\"Mokulo\") is shown" \
        found_window "$P" Mokulo
    box=$(window_titled "$P" Mokulo)
    if [ -n "$box" ]; then
        activate "$box"
        xdo key Return
    fi
    expect_within 5 "after OK the program ends with status 1" ended_with "$P" 1
    expect "having written nothing beside itself" root_untouched
}

# ---------------------------------------------------------------------------
# The command line: answered without a display, in the user's language.

# run_cli LANG ARGS...: the installed program without a display; its output
# in $WORK/cli.out and $WORK/cli.err, its status printed.
run_cli() {
    local lang=$1 status=0
    shift
    (cd / && "${RUN_AS[@]}" env -i PATH=/usr/bin:/bin HOME=/nonexistent LANG="$lang" \
        "$ROOT/usr/bin/mokulo" "$@") >"$WORK/cli.out" 2>"$WORK/cli.err" || status=$?
    echo "$status"
}

output_starts() {
    local got
    got=$(head -n 1 "$1")
    if [ "$got" != "$2" ]; then
        DETAIL="first line [$got]; stderr [$(tr '\n' '|' <"$WORK/cli.err")]"
        return 1
    fi
}

test_command_line() {
    local status
    status=$(run_cli C.UTF-8 --help)
    expect "--help exits 0 (status $status)" [ "$status" = 0 ]
    expect "--help prints the English help under an English locale" \
        output_starts "$WORK/cli.out" "Usage: mokulo [options]"
    status=$(run_cli ja_JP.UTF-8 -h)
    expect "-h exits 0 (status $status)" [ "$status" = 0 ]
    expect "and prints the Japanese help under a Japanese locale" \
        output_starts "$WORK/cli.out" "使い方: mokulo [オプション]"
    status=$(run_cli C.UTF-8 --version)
    expect "--version exits 0 (status $status)" [ "$status" = 0 ]
    expect "--version prints \"Mokulo 2.1\"" output_starts "$WORK/cli.out" "Mokulo 2.1"
    status=$(run_cli C.UTF-8 --bogus)
    expect "an unknown option exits 2 (status $status)" [ "$status" = 2 ]
    expect "with a short usage on standard error" \
        output_starts "$WORK/cli.err" "mokulo: unknown or incomplete option '--bogus'"
    expect "and nothing on standard output" [ ! -s "$WORK/cli.out" ]
}

# --data-dir: the stamps in the folder named, made when missing; nothing in
# the user's own data folder.
test_data_dir() {
    local home="$WORK/home-data-dir" P
    local -a PROGRAM_ARGS=(--data-dir "$home/shared stamps")
    fresh_folder "$home"
    start_as_user P data-dir "$home" "$ROOT/usr/bin/mokulo"
    wait_for_bar "$P" data-dir || return 0
    expect "--data-dir makes the folder named and keeps stamp.dat there" \
        exists "$home/shared stamps/stamp.dat"
    expect "and the bodies" exists "$home/shared stamps/data/stp00004.txt"
    expect "and no per-user data folder is made" absent "$home/.local/share/mokulo"
    expect "the bar's place is kept on this machine, in ~/.config/mokulo/places" \
        exists "$(place_file "$home/.config" "$home/shared stamps")"
    expect "and not in the shared folder" absent "$home/shared stamps/stamp.ini"
    kill -TERM "$P"
    expect_within 5 "SIGTERM ends it with status 0" ended_with "$P" 0
}

PROGRAM_ARGS=()
test_command_line
test_data_dir
test_installed
if [ "$(id -u)" -eq 0 ]; then
    test_installed_as_root
fi
test_no_data_folder
test_portable
finish
[ "$FAILED" -eq 0 ]
