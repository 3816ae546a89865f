#!/usr/bin/env bash
# The sum's rows and bits where there is no x87: the differential test built
# from the plot's sources for WebAssembly (node) and for arm64 (qemu), each
# held to the reference that the native run writes after comparing the FPU's
# products with the integers' over the same set-ups. Every target runs;
# any mismatch fails the stage.
set -euo pipefail
export NODE_PATH=/usr/share/nodejs
src=tests/differential
ref=$BUILD_DIR/differential-reference.bin
# The runs split their set-ups over threads. WebAssembly has none here: its
# run goes in processes of their own, each a share of every family, beside
# the arm64 one, which takes about three quarters of the cores (its share of
# the work).
jobs=${JOBS:-$(nproc)}
threads=$(( jobs * 3 / 4 ))
[ "$threads" -ge 2 ] || threads=2
[ "$threads" -le 12 ] || threads=12
wasm_parts=$(( jobs - threads ))
[ "$wasm_parts" -ge 1 ] || wasm_parts=1
[ "$wasm_parts" -le 4 ] || wasm_parts=4
# On 8 cores or more every random family runs its 350000 set-ups; with fewer
# cores the first 350000 * cores / 8 of each (87500 on 2), so that the stage
# takes about the same time. The exhaustive families (each harmonic alone at
# every phase, every box equal, the examples) always run whole, and every
# target runs. VELMORA_CROSS_SETUPS sets the count.
setups=${VELMORA_CROSS_SETUPS:-$(( jobs >= 8 ? 350000 : 350000 * jobs / 8 ))}
failed=()

run() {   # run NAME COMMAND...: the command's report, timed
    local name=$1
    shift
    echo "--- $name"
    local start=$SECONDS
    if "$@"; then
        echo "$name: passed in $((SECONDS - start)) s"
    else
        echo "$name: FAILED after $((SECONDS - start)) s"
        failed+=("$name")
    fi
}

native=$BUILD_DIR/tests/differential/velmora_differential
if [ ! -x "$native" ]; then
    echo "velmora_differential was not built" >&2
    exit 1
fi
run native "$native" --write "$ref" "$jobs" "$setups"
# What the sine of degrees beyond the table changes against the library's:
# a measurement, printed, that fails nothing.
"$native" --extremes | sed -n '1p;$p'

# The WebAssembly build and run in the background, its report kept until
# the arm64 one has been printed.
[ -w "$(em-config CACHE)" ] || export EM_CACHE=$PWD/$BUILD_DIR/emscripten-cache
wasm=$BUILD_DIR/cross-wasm
wasm_log=$BUILD_DIR/cross-wasm.log
wasm_check() {   # every part side by side; each part's report in turn
    local k pids=() rc=0
    for ((k = 0; k < wasm_parts; k++)); do
        node "$wasm/velmora_differential.js" --check "$ref" 1 "$k/$wasm_parts" >"$wasm_log.$k" 2>&1 &
        pids+=($!)
    done
    for k in "${pids[@]}"; do wait "$k" || rc=1; done
    for ((k = 0; k < wasm_parts; k++)); do echo "part $k of $wasm_parts:"; cat "$wasm_log.$k"; done
    return "$rc"
}
(
    emcmake cmake -S "$src" -B "$wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null &&
        cmake --build "$wasm" >/dev/null &&
        run wasm wasm_check && [ ${#failed[@]} -eq 0 ]
) >"$wasm_log" 2>&1 &
wasm_pid=$!

arm=$BUILD_DIR/cross-arm64
cmake -S "$src" -B "$arm" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SYSTEM_NAME=Linux \
    -DCMAKE_SYSTEM_PROCESSOR=aarch64 -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ >/dev/null
cmake --build "$arm" >/dev/null
run arm64 qemu-aarch64 -L /usr/aarch64-linux-gnu "$arm/velmora_differential" --check "$ref" "$threads"

# Emscripten builds its system libraries into its cache on first use: into
# the build folder where the system's cache cannot be written.

wasm_ok=true
wait "$wasm_pid" || wasm_ok=false
cat "$wasm_log"
$wasm_ok || failed+=(wasm)

[ ${#failed[@]} -eq 0 ] || { echo "differing targets: ${failed[*]}" >&2; exit 1; }
