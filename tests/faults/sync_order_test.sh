#!/usr/bin/env bash
# Every save reaches the disk in the order that survives a power cut: a
# replaced file's new bytes are synced before the rename puts them in place,
# and the folder is synced after it, so that the new name is kept too. A new
# body file, made in place exclusively, has its bytes and then its folder
# synced.
# Watches save_once's system calls with strace.
#
# Usage: sync_order_test.sh SAVE_ONCE
set -euo pipefail

save_once=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/app"

# LeakSanitizer cannot run under ptrace; a sanitizer build leaves it off here
# (other builds ignore the variable).
if ! ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -qq -s 4096 -o "$work/trace" \
    -e trace=openat,write,fsync,fdatasync,close,rename,renameat,renameat2 \
    "$save_once" "$work/app"; then
    echo "FAIL - save_once failed:"
    cat "$work/trace"
    exit 1
fi

# One line per rename: "ok" or "FAIL" with the reason; then the count.
awk '
    # strace -f: "PID call(args) = result"
    { sub(/^[0-9]+ +/, "") }
    function quoted(line, n,    parts, count) {
        count = split(line, parts, "\"")
        return parts[2 * n]
    }
    function result(line) { sub(/.*= /, "", line); return line + 0 }
    function dirname(p) { sub(/\/[^\/]*$/, "", p); return p == "" ? "/" : p }
    /^openat\(/ && result($0) >= 0 {
        fd = result($0); path[fd] = quoted($0, 1)
        # A new body is made in place, exclusively: no rename follows.
        if ($0 ~ /O_EXCL/ && path[fd] !~ /\.tmp$/) created[path[fd]] = 1
        next
    }
    /^(fsync|fdatasync)\(/ && result($0) == 0 {
        fd = $0; sub(/^[a-z]+\(/, "", fd); sub(/\).*/, "", fd)
        synced[path[fd]] = 1
        if (path[fd] in waiting) delete waiting[path[fd]]
        if (path[fd] in created) {
            print "ok   - " path[fd] ": made exclusively, its bytes synced"; ++creates
            delete created[path[fd]]
            waiting[dirname(path[fd])] = path[fd]
        }
        next
    }
    /^close\(/ { fd = $0; sub(/^close\(/, "", fd); sub(/\).*/, "", fd); delete path[fd]; next }
    /^rename(at2?)?\(/ && result($0) == 0 {
        from = quoted($0, 1); to = quoted($0, 2); ++renames
        if (!(from in synced)) {
            print "FAIL - " to ": its new bytes were not synced before the rename"; ++failed
        } else {
            print "ok   - " to ": new bytes synced, then renamed into place"
        }
        delete synced[from]
        waiting[dirname(to)] = to
        next
    }
    END {
        for (folder in waiting) {
            print "FAIL - " waiting[folder] ": its folder was not synced after the rename"; ++failed
        }
        for (file in created) {
            print "FAIL - " file ": made, but its bytes were never synced"; ++failed
        }
        if (renames + creates < 9) {
            print "FAIL - only " renames + creates " saves seen, 9 expected"; ++failed
        }
        print renames + 0 " renames, " creates + 0 " new files, " failed + 0 " failed"
        exit failed > 0
    }
' "$work/trace"
