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
mkdir -p "$OUT/fonts" "$WORK/include"

# em++ must see nlohmann alone, not the rest of the system's headers.
ln -sfn /usr/include/nlohmann "$WORK/include/nlohmann"

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export EMCC_NODE_FLAGS=--no-experimental-fetch

# The core's sources as the native configure lists them from its rooms, and
# every binding beside them.
[ -f "$NATIVE/web/core-sources.txt" ] || { echo "no $NATIVE/web/core-sources.txt: configure the native build first" >&2; exit 1; }
mapfile -t CORE < "$NATIVE/web/core-sources.txt"
BINDINGS=(web/bindings/*.cpp)

# The same strict floating point as the native build: no contraction, no
# reassociation.
em++ -std=c++20 -O2 -ffp-contract=off -fno-fast-math -Isrc/core -isystem "$WORK/include" \
    "${CORE[@]}" "${BINDINGS[@]}" \
    -sMODULARIZE=1 -sEXPORT_ES6=1 -sENVIRONMENT=web -sEXPORT_NAME=VelmoraCore \
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sFILESYSTEM=0 \
    -sEXPORTED_RUNTIME_METHODS='["UTF8ToString","HEAPU8","HEAP32"]' \
    -o "$OUT/velmora-core.js"

QT_QPA_PLATFORM=offscreen "$NATIVE/src/velmora_stamps" --bytes > "$OUT/stamps.bin"
rm -f "$OUT/stamps.json"

cp /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf \
   /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf "$OUT/fonts/"
cp /usr/share/doc/fonts-liberation/copyright "$OUT/fonts/LICENSE-Liberation.txt"
cp web/site/* "$OUT/"
echo "site built in $OUT"
