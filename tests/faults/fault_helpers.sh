# shellcheck shell=bash
# shellcheck disable=SC2034  # DETAIL is read by expect in e2e_lib.sh
# Helpers shared by the fault scripts, on top of tests/e2e/e2e_lib.sh.

# folder_manifest DIR: every entry under DIR, but the program itself and a
# disk's filler, one a line: its kind, its name and, for a file, its sha256.
folder_manifest() {
    local type name
    (
        cd "$1" &&
            find . -mindepth 1 ! -path ./mokulo ! -path ./filler -printf '%y %P\n' |
            LC_ALL=C sort |
                while read -r type name; do
                    if [ "$type" = f ]; then
                        echo "$type $name $(sha256sum <"$name" | cut -c1-64)"
                    else
                        echo "$type $name"
                    fi
                done
    )
}

# manifest_is DIR SAVED: DIR holds exactly what the manifest SAVED lists.
manifest_is() {
    local now
    now=$(folder_manifest "$1")
    if [ "$now" != "$2" ]; then
        DETAIL="changes: $(diff <(echo "$2") <(echo "$now") | grep '^[<>]' | tr '\n' ';')"
        return 1
    fi
}

# manifest_changed_only DIR SAVED NAME...: against SAVED, only the entries
# NAME... differ (changed, added or gone).
manifest_changed_only() {
    local dir=$1 saved=$2 changed name
    shift 2
    changed=$(diff <(echo "$saved") <(folder_manifest "$dir") | sed -n 's/^[<>] [a-z] \([^ ]*\).*/\1/p' |
        LC_ALL=C sort -u | tr '\n' ' ')
    for name in "$@"; do
        changed=${changed//"$name "/}
    done
    if [ -n "$changed" ]; then
        DETAIL="changed as well: $changed"
        return 1
    fi
}

# A message box of the bar is a window of its own titled "Mokulo" (the bar's
# caption is the version or the clock by then).
box_shown() {
    found_window "$1" "Mokulo"
}

no_box() {
    local boxes
    boxes=$(windows_named "$1" "Mokulo")
    if [ -n "$boxes" ]; then
        DETAIL="a message box is shown (window $boxes)"
        return 1
    fi
}

# expect_box PID WHAT: a message box comes within 5 seconds, and Return (its
# OK) closes it.
expect_box() {
    local box
    expect_within 5 "$2: a message box comes" box_shown "$1"
    box=$(window_titled "$1" "Mokulo")
    if [ -n "$box" ]; then
        activate "$box"
        xdo key Return
        expect_within 5 "$2: OK closes the message box" window_gone "$box"
    fi
}

# cp932 TEXT: TEXT in Shift-JIS.
cp932() {
    printf '%s' "$1" | iconv -f UTF-8 -t CP932
}

# set_clipboard TEXT: TEXT on the clipboard, held by an xclip of the test's
# own until another program takes the clipboard over.
set_clipboard() {
    printf '%s' "$1" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    started $!
    poll 3 clipboard_is "$1" || echo "note: could not put [$1] on the clipboard"
}
