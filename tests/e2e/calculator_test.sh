#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# End-to-end: the caption calculator typed into as a person types: each key shown at
# once, the clock kept away, copy and Esc.
#
# Usage: calculator_test.sh MOKULO_EXECUTABLE FIXTURE_FOLDER
#   FIXTURE_FOLDER holds default_stamp.dat and default_stp00004.txt.
# Set MOKULO_E2E_KEEP=1 to keep the work folder (logs, files) afterwards.
set -euo pipefail

# shellcheck source=e2e_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
begin_scenario calculator "$@"

scenario() {
    local BAR P1 mark
    start_first_bar bar || return
    start_caption_log "$BAR" "$WORK/bar-captions.log"
    # Caption calculator.
    local log="$WORK/bar-captions.log"
    activate "$BAR"
    mark=$(log_mark "$log")
    xdo type --delay 150 "12+3*4="
    expect_within 5 "\"12+3*4=\" shows 60 (left to right, no precedence)" last_caption_is "$log" "60"
    expect "each key of \"12+3*4=\" shows at once and the clock keeps away" \
        calculator_showed "$log" "$mark" "1|12|12+|12+3|15*|15*4|60"

    mark=$(log_mark "$log")
    xdo type --delay 150 "10/3="
    expect_within 5 "after a result, \"10/3=\" starts anew and shows 3.33333333333333" \
        last_caption_is "$log" "3.33333333333333"
    expect "each key of \"10/3=\" shows at once" \
        calculator_showed "$log" "$mark" "1|10|10/|10/3|3.33333333333333"
    xdo type --delay 150 "*3="
    expect_within 5 "\"*3=\" goes on from the rounded result: 9.99999999999999" \
        last_caption_is "$log" "9.99999999999999"

    xdo type "c"
    expect_within 3 "\"c\" copies the caption to the clipboard" clipboard_is "9.99999999999999"
    expect "\"c\" leaves the caption as it is" caption_is "$BAR" "9.99999999999999"

    mark=$(log_mark "$log")
    xdo key Escape
    expect_within 5 "Escape shows \"●時計に戻ります●\", then the clock at the next tick" \
        caption_then_clock "$log" "$mark" "●時計に戻ります●"

}

scenario
end_scenario bar.log
