#!/usr/bin/env bash
# Fuzzes every target in fuzz/ for SECONDS each, two at a time, and prints a
# table: target, executions, findings (crash, leak, timeout and out-of-memory
# files) and where any finding lies. Each target runs in a scratch copy of its
# seed corpus, so the repository's seeds stay as they are; the copies, logs
# and findings stay under build/asan/fuzz-runs/<time>/<target>/.
# Usage: scripts/fuzz.sh SECONDS
# Exits with 1 when anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 1 ] || ! [[ $1 =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 SECONDS" >&2
    exit 2
fi
seconds=$1

scripts/install-deps.sh test
cmake --preset asan >/dev/null
targets=()
for source in fuzz/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("$name")
done
cmake --build --preset asan --target "${targets[@]}"

# A folder of its own even for two runs started in the same second.
mkdir -p build/asan/fuzz-runs
run_dir=$(mktemp -d "$PWD/build/asan/fuzz-runs/$(date +%Y%m%d-%H%M%S)-XXXX")
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:print_stacktrace=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

run_one() {
    local name=$1 dir="$run_dir/$1"
    mkdir -p "$dir/corpus" "$dir/findings"
    cp fuzz/corpus/"$name"/* "$dir/corpus/" 2>/dev/null || true
    # A finding ends the run early; the table says so.
    "build/asan/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$dir/findings/" "$dir/corpus" \
        >"$dir/log" 2>&1 || true
}

echo "Fuzzing ${#targets[@]} targets for ${seconds}s each, two at a time, in $run_dir"
running=0
for name in "${targets[@]}"; do
    if [ "$running" -ge 2 ]; then
        wait -n || true
        running=$((running - 1))
    fi
    run_one "$name" &
    running=$((running + 1))
done
wait

found=0
printf '\n%-22s %12s %9s  %s\n' target executions findings "finding files"
for name in "${targets[@]}"; do
    dir="$run_dir/$name"
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)
    if [ -z "$executions" ]; then
        # No final statistics (the run was cut short): the last progress line.
        executions=$(grep -o '^#[0-9]*' "$dir/log" | tail -n 1 | tr -d '#')
    fi
    files=()
    for f in "$dir"/findings/crash-* "$dir"/findings/leak-* "$dir"/findings/timeout-* \
        "$dir"/findings/oom-*; do
        [ -e "$f" ] && files+=("$f")
    done
    found=$((found + ${#files[@]}))
    printf '%-22s %12s %9s  %s\n' "$name" "${executions:-?}" "${#files[@]}" "${files[*]:-}"
done
echo
echo "Logs and corpora: $run_dir"
[ "$found" -eq 0 ]
