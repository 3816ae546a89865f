#!/usr/bin/env bash
# The libFuzzer targets of tests/fuzz, built with clang, each run for a
# bounded time from its seed corpus. A crash, a sanitizer report, a failed
# check or a slow input fails the stage; the input that did it is kept in
# the build directory's artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."

dir=${VELMORA_FUZZ_DIR:-build-fuzz}
jobs=${JOBS:-$(nproc)}
seconds=${VELMORA_FUZZ_SECONDS:-30}

# Line tables only: a crash's stack names files and lines, and the tree
# compiles faster than with full debug information.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_BUILD_FUZZ=ON \
    -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF -DVELMORA_SANITIZE=OFF
cmake --build "$dir" -j "$jobs" --target fuzz_spintext fuzz_canvas fuzz_sum fuzz_setupfile

# libFuzzer looks for leaks after every input that allocated more than it
# freed. The check at exit is off: the application, the window and the font
# caches they fill are made once and kept for the life of the process.
export ASAN_OPTIONS=detect_leaks=1:leak_check_at_exit=0:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp

targets=(fuzz_spintext fuzz_canvas fuzz_sum fuzz_setupfile)
mkdir -p "$dir/artifacts"
rm -f "$dir"/*.status
# One target: its log, and its status in a file of its own.
fuzz() {
    local target=$1
    # New inputs go to a scratch corpus, so the seeds in the tree stay as they are.
    local work="$dir/corpus/$target" rc=0
    mkdir -p "$work"
    "$dir/tests/fuzz/$target" "$work" "tests/fuzz/corpus/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$dir/artifacts/$target-" >"$dir/$target.log" 2>&1 || rc=$?
    echo "$rc" >"$dir/$target.status"
}

# Side by side, as many at once as there are cores to run them: each target
# gets the same time as when they ran one after another.
echo "--- ${targets[*]} (${seconds}s each, ${jobs} at once)"
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    fuzz "$target" &
    running=$((running + 1))
done
wait

status=0
summary=()
for target in "${targets[@]}"; do
    log="$dir/$target.log"
    rc=$(cat "$dir/$target.status" 2>/dev/null || echo missing)
    runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -1)
    echo "--- $target"
    if [ "$rc" != 0 ] || [ -z "$runs" ]; then
        tail -60 "$log"
        echo "$target failed (exit $rc); log: $log" >&2
        summary+=("$target: FAILED")
        status=1
    else
        grep -E '^(#[0-9]+ *DONE|stat::)' "$log" || true
        summary+=("$target: $runs executions in ${seconds}s")
    fi
done

printf '%s\n' "${summary[@]}"
exit "$status"
