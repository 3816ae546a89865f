#!/usr/bin/env bash
# The redraw's fast paths against the straightforward drawing: identical
# surfaces for a table of box settings, a walk of box changes and random
# canvas operations, the sine table against the library, and what the window
# shows, also enlarged at scale factor 2. Nothing is timed here; bench/run
# does the timing.
set -euo pipefail
bench=$BUILD_DIR/bench/velmora_bench
if [ ! -x "$bench" ]; then
    echo "velmora_bench was not built (Google Benchmark missing?)" >&2
    exit 1
fi
# A screen where the stored window fits, as the suite's (the offscreen
# platform's own is 800 x 600, and the window would start fitted into it).
screen="offscreen:configfile=$PWD/tests/screens/1280x1024.json"
QT_QPA_PLATFORM="$screen" "$bench" --check
# At scale factor 2, one where it fits at that factor too.
QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/screens/3840x2400.json" QT_SCALE_FACTOR=2 "$bench" --check
