#!/usr/bin/env bash
# Windows, handlers and controls are named for what they are and do. A form
# designer's numbered names (form1, Command1_Click, List1, Text2, Timer1 …)
# say none of that, so they stay out of the sources and the tests; and a
# comment gives its own reason rather than pointing at a document.
#
# Usage: tests/lint/source_names_test.sh [repository root]
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

pattern='\bform1\b|Form[23]|Command[0-9]|List1|Text[12]|Label[0-9]|Timer[12]'
pattern+='|Form_(Load|QueryUnload|DblClick|Resize)|_Click|_DblClick|the design'

if grep -rnIE --exclude="$(basename "$0")" "$pattern" src tests; then
    echo "source_names_test: the names above say what generated them, not what they do" >&2
    exit 1
fi
echo "source_names_test: no numbered form names in src/ or tests/"
