#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The real bar started on damaged files: a stamp.dat of random bytes, one
# whose last title has no number line, number lines that name no body file
# (0, -1, 40000, text), a body file of 20 MB, and a stamp.ini of two lines,
# of text, or of numbers beyond any screen. Each time the bar must start, show the clock, use what it can read,
# and change no file until the user saves; quitting with 終 saves stamp.ini
# by design, and nothing else.
#
# Usage: bad_files_test.sh MOKULO_EXECUTABLE [SEED]
#   SEED makes the random stamp.dat (printed, so a failure can be replayed).
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 MOKULO_EXECUTABLE [SEED]" >&2
    exit 2
fi
BIN=$(readlink -f "$1")
SEED=${2:-20261213}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

export LC_ALL=C.UTF-8
# shellcheck source=../e2e/e2e_lib.sh
source "$HERE/../e2e/e2e_lib.sh"
# shellcheck source=fault_helpers.sh
source "$HERE/fault_helpers.sh"
require_tools Xvfb openbox xdotool xclip xprop xwininfo xmessage iconv sha256sum timeout stdbuf
make_work mokulo-bad-files
start_display

# random_bytes SEED COUNT: COUNT bytes from a xorshift generator, the same
# on every machine for the same seed.
random_bytes() {
    local x=$1 i escaped="" byte
    [ "$x" -ne 0 ] || x=1
    for ((i = 0; i < $2; i++)); do
        x=$(((x ^ (x << 13)) & 0xFFFFFFFF))
        x=$((x ^ (x >> 17)))
        x=$(((x ^ (x << 5)) & 0xFFFFFFFF))
        printf -v byte '\\x%02x' $((x & 255))
        escaped+=$byte
    done
    printf '%b' "$escaped"
}

# A sound stamp.ini, tall enough to show five rows of stamps.
TALL_PLACEMENT=$' 1500 \r\n 3000 \r\n 3000 \r\n 3405 \r\n'

# ---------------------------------------------------------------------------
# One case: the folder is made by SETUP, the bar is started there, CHECKS
# use it; then every file must be as before, and after 終 only stamp.ini may
# have changed. CHECKS find the bar in BAR and the process in P.

bad_case() {
    local name=$1 setup=$2 checks=$3 APP="$WORK/$1" before
    echo "--- $name"
    mkdir -p "$APP/data"
    cp "$BIN" "$APP/mokulo"
    "$setup" "$APP"
    before=$(folder_manifest "$APP")
    start_mokulo P "$name" "$APP"
    await_bar BAR "$P" "$name.log" "$name: the bar starts" || return 0
    expect_within 5 "$name: the caption becomes the clock" caption_is_clock "$BAR"
    expect "$name: no message box at the start" no_box "$P"
    "$checks"
    expect "$name: the bar goes on running" running "$P"
    expect "$name: no file has changed while the bar ran" manifest_is "$APP" "$before"
    activate "$BAR"
    click_at "$BAR" "${BAR_QUIT[@]}" # 終
    expect_within 5 "$name: 終 ends the program, with status 0" ended_with "$P" 0
    expect "$name: quitting wrote stamp.ini and nothing else" \
        manifest_changed_only "$APP" "$before" stamp.ini
    expect "$name: the stamp.ini written is sound" placement_file_sound "$APP/stamp.ini"
}

# use_first_row, use_next_row: a click on the top row, then the Down key,
# which moves to the next row and uses it as a click would.
use_first_row() {
    activate "$BAR"
    click_at "$BAR" "$BAR_ROW_X" "${BAR_ROW_Y[0]}"
}

use_next_row() {
    xdo key Down
}

# expect_row_gives WHAT TEXT: after the row was used, TEXT is on the clipboard.
expect_row_gives() {
    expect_within 3 "$name: $1" clipboard_is "$2"
}

no_checks() { :; }

# ---------------------------------------------------------------------------

setup_random_index() {
    random_bytes "$SEED" 4096 >"$1/stamp.dat"
    echo "stamp.dat of random bytes from seed $SEED, sha256 $(sha256sum <"$1/stamp.dat" | cut -c1-16)…"
    printf 'one\r\n' >"$1/data/stp00001.txt"
    printf '%s' "$TALL_PLACEMENT" >"$1/stamp.ini"
}

random_checks() {
    # The titles are noise; using the top row must neither crash nor write.
    use_first_row
    expect "$name: using the top row shows no box (1 s)" holds_for 1 no_box "$P"
}

setup_title_without_number() {
    printf 'Alpha\r\n 1 \r\nBeta\r\n 2 \r\nGamma\r\n' >"$1/stamp.dat"
    printf 'alpha\r\n' >"$1/data/stp00001.txt"
    printf 'beta\r\n' >"$1/data/stp00002.txt"
    printf '%s' "$TALL_PLACEMENT" >"$1/stamp.ini"
}

title_without_number_checks() {
    use_first_row
    expect_row_gives "row 0 gives its body" alpha
    use_next_row
    expect_row_gives "row 1 gives its body" beta
    set_clipboard sentinel
    use_next_row
    expect_row_gives "row 2, whose number line is missing, gives an empty text" ""
}

setup_numbers_out_of_range() {
    printf 'Zero\r\n 0 \r\nMinus\r\n-1 \r\nGood\r\n 3 \r\nBig\r\n 40000 \r\nWord\r\n abc \r\n' \
        >"$1/stamp.dat"
    printf 'good\r\n' >"$1/data/stp00003.txt"
    # Files the bad numbers would name if they were taken as they stand.
    printf 'decoy 0\r\n' >"$1/data/stp00000.txt"
    printf 'decoy -1\r\n' >"$1/data/stp-0001.txt"
    printf 'decoy 40000\r\n' >"$1/data/stp40000.txt"
    printf '%s' "$TALL_PLACEMENT" >"$1/stamp.ini"
}

numbers_out_of_range_checks() {
    set_clipboard sentinel
    use_first_row
    expect_row_gives "number 0 names no file: an empty text" ""
    set_clipboard sentinel
    use_next_row
    expect_row_gives "number -1 names no file: an empty text" ""
    use_next_row
    expect_row_gives "number 3 between them gives its body" good
    use_next_row
    expect_row_gives "number 40000 names no file: an empty text" ""
    set_clipboard sentinel
    use_next_row
    expect_row_gives "number \"abc\" names no file: an empty text" ""
}

setup_huge_body() {
    cp932 $'大きい\r\n 1 \r\nSmall\r\n 2 \r\n' >"$1/stamp.dat"
    # 20 MB of one long line.
    head -c $((20 * 1024 * 1024 - 2)) /dev/zero | tr '\0' x >"$1/data/stp00001.txt"
    printf '\r\n' >>"$1/data/stp00001.txt"
    printf 'small\r\n' >"$1/data/stp00002.txt"
    printf '%s' "$TALL_PLACEMENT" >"$1/stamp.ini"
}

huge_body_checks() {
    set_clipboard sentinel
    use_first_row
    expect_box "$P" "$name: a body of 20 MB is refused"
    expect "$name: the clipboard keeps what it held" clipboard_is sentinel
    activate "$BAR"
    use_next_row
    expect_row_gives "the next row gives its body" small
}

setup_two_line_placement() {
    printf 'Alpha\r\n 1 \r\n' >"$1/stamp.dat"
    printf 'alpha\r\n' >"$1/data/stp00001.txt"
    printf ' 1500 \r\n 3000 \r\n' >"$1/stamp.ini"
}

setup_text_placement() {
    printf 'Alpha\r\n 1 \r\n' >"$1/stamp.dat"
    printf 'alpha\r\n' >"$1/data/stp00001.txt"
    cp932 $'上\r\n左\r\n高さ\r\n幅\r\n' >"$1/stamp.ini"
}

setup_far_placement() {
    printf 'Alpha\r\n 1 \r\n' >"$1/stamp.dat"
    printf 'alpha\r\n' >"$1/data/stp00001.txt"
    printf ' 1E+30 \r\n-1E+30 \r\n 1E+30 \r\n 1E+30 \r\n' >"$1/stamp.ini"
}

# The bar stands wholly on the screen at the first run's size, 3405 x 1000
# twips (227 x 67 pixels, within one).
at_start_size_on_screen() {
    local l t w h
    read -r l t w h <<<"$(outer_geometry "$BAR")"
    if [ -z "${h:-}" ] || [ "$l" -lt 0 ] || [ "$t" -lt 0 ] || [ $((l + w)) -gt "$SCREEN_W" ] ||
        [ $((t + h)) -gt "$SCREEN_H" ] || [ $((w - 227)) -gt 1 ] || [ $((227 - w)) -gt 1 ] ||
        [ $((h - 67)) -gt 1 ] || [ $((67 - h)) -gt 1 ]; then
        DETAIL="outer geometry (left top width height) is [$l $t $w $h]"
        return 1
    fi
}

far_placement_checks() {
    expect_within 3 "$name: the bar shows on the screen at the first run's size" \
        at_start_size_on_screen
    placement_checks
}

placement_checks() {
    use_first_row
    expect_row_gives "the stamps are used as ever" alpha
}

echo "mokulo on damaged files, display $DISPLAY, work folder $WORK"
bad_case random-index setup_random_index random_checks
bad_case title-without-number setup_title_without_number title_without_number_checks
bad_case numbers-out-of-range setup_numbers_out_of_range numbers_out_of_range_checks
bad_case huge-body setup_huge_body huge_body_checks
bad_case two-line-placement setup_two_line_placement placement_checks
bad_case text-placement setup_text_placement placement_checks
bad_case far-placement setup_far_placement far_placement_checks
if [ "$FAILED" -ne 0 ]; then
    dump_logs random-index.log title-without-number.log numbers-out-of-range.log huge-body.log \
        two-line-placement.log text-placement.log far-placement.log
fi
finish
[ "$FAILED" -eq 0 ]
