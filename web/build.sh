#!/usr/bin/env bash
# Builds the site into a folder of static files:
#   web/build.sh <native build dir> <output dir>
# The native build gives the axis numbers' stamps (velmora_stamps, no display
# needed); em++ compiles the core and the bindings to WebAssembly.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."

NATIVE=${1:-build}
OUT=${2:-$NATIVE/web/site}
WORK=$NATIVE/web/obj
# The service worker caches every file of the folder, so a folder this script
# made is emptied first: no file of an older build may be cached with the new.
if [ -f "$OUT/velmora-core.wasm" ] && [ -f "$OUT/sw.js" ]; then rm -rf "$OUT"; fi
mkdir -p "$OUT/fonts" "$WORK/include"

# em++ must see nlohmann alone, not the rest of the system's headers.
ln -sfn /usr/include/nlohmann "$WORK/include/nlohmann"

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export EMCC_NODE_FLAGS=--no-experimental-fetch

# The core's sources as the native configure lists them from its rooms, and
# every binding beside them.
[ -f "$NATIVE/web/core-sources.txt" ] || { echo "no $NATIVE/web/core-sources.txt: configure the native build first" >&2; exit 1; }
mapfile -t CORE < "$NATIVE/web/core-sources.txt"
# The sound's binding is a module of its own, for the audio worklet.
BINDINGS=($(ls web/bindings/*.cpp | grep -v SoundBindings.cpp))

# The same strict floating point as the native build: no contraction, no
# reassociation. Each source is compiled on its own, as many at once as there
# are cores; both modules link from the same objects.
compile() {   # compile SOURCE OBJECT
    mkdir -p "$(dirname "$2")" &&
        em++ -std=c++20 -O2 -ffp-contract=off -fno-fast-math -Isrc/core -isystem "$WORK/include" -c "$1" -o "$2"
}
object_of() { local rel; rel=$(realpath --relative-to=. "$1"); echo "$WORK/${rel%.cpp}.o"; }
export -f compile
export WORK
for src in "${CORE[@]}" "${BINDINGS[@]}" web/bindings/SoundBindings.cpp; do
    printf '%s\0%s\0' "$src" "$(object_of "$src")"
done | xargs -0 -n 2 -P "${JOBS:-$(nproc)}" bash -c 'compile "$@"' _
objects=()
for src in "${CORE[@]}" "${BINDINGS[@]}"; do objects+=("$(object_of "$src")"); done

em++ -O2 "${objects[@]}" \
    -sMODULARIZE=1 -sEXPORT_ES6=1 -sENVIRONMENT=web -sEXPORT_NAME=VelmoraCore \
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sFILESYSTEM=0 \
    -sEXPORTED_RUNTIME_METHODS='["UTF8ToString","HEAPU8","HEAP32"]' \
    -o "$OUT/velmora-core.js"

# The sound generator alone, for the audio worklet: no imports, no glue.
sound=()
for src in src/core/plot/ExtendedArithmetic.cpp src/core/plot/Harmonic.cpp src/core/plot/SineTable.cpp \
    src/core/sound/Generator.cpp web/bindings/SoundBindings.cpp; do
    sound+=("$(object_of "$src")")
done
em++ -O2 "${sound[@]}" \
    -sSTANDALONE_WASM=1 --no-entry -sFILESYSTEM=0 -sINITIAL_MEMORY=1MB -sTOTAL_STACK=64KB \
    -o "$OUT/velmora-sound.wasm"

QT_QPA_PLATFORM=offscreen "$NATIVE/src/velmora_stamps" --bytes > "$OUT/stamps.bin"
rm -f "$OUT/stamps.json"

cp /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf \
   /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf "$OUT/fonts/"
cp /usr/share/doc/fonts-liberation/copyright "$OUT/fonts/LICENSE-Liberation.txt"
mkdir -p "$OUT/icons"
for n in 192 512; do
    rsvg-convert --width $n --height $n --format png -o "$OUT/icons/velmora-$n.png" resources/velmora.svg
done
cp resources/velmora.svg "$OUT/icons/"
cp web/site/* "$OUT/"
web/stamp-sw.sh "$OUT"
echo "site built in $OUT"
