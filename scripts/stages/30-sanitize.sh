#!/usr/bin/env bash
# The whole test suite again, built with AddressSanitizer, UndefinedBehavior-
# Sanitizer (float-cast-overflow included) and LeakSanitizer. Any report fails
# the stage. The sanitizers abort the process that hits one, and they write
# every report to a file of its own as well, so that a report from a process
# a test starts (the program itself, run by the real-window test) counts too.
set -euo pipefail
cd "$(dirname "$0")/../.."

dir=${VELMORA_ASAN_DIR:-build-asan}
jobs=${JOBS:-$(nproc)}

# A report needs the files and lines of its stack, not the variables: line
# tables only (-g1) compile and link the tree about a sixth faster. -O1, as
# the sanitizers' own manuals advise, compiles it a quarter faster again
# (352 to 267 CPU seconds without a cache), and the suite runs no slower.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCH=OFF -DVELMORA_BUILD_FUZZ=OFF
cmake --build "$dir" -j "$jobs"

reports="$PWD/$dir/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:print_suppressions=0:log_path=$reports/asan
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan
# The monkey runs fewer actions here: an instrumented redraw is several times slower.
export VELMORA_MONKEY_ACTIONS=${VELMORA_MONKEY_ACTIONS:-10000}

status=0
ctest --test-dir "$dir" --output-on-failure -j "$jobs" || status=$?

if compgen -G "$reports/*" >/dev/null; then
    for f in "$reports"/*; do
        echo "=== $f"
        cat "$f"
    done
    echo "sanitizer reports found in $reports" >&2
    status=1
fi
exit "$status"
