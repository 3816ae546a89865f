#!/usr/bin/env bash
# Renders the hicolor PNGs from the one drawing of the icon, resources/velmora.svg.
# Run after changing the drawing and commit the PNGs; the install stage checks
# that they still match it.  Needs rsvg-convert (librsvg2-bin).
#   resources/icons/render.sh [OUTPUT_DIR]   (default: resources/icons/hicolor)
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
svg=$here/../velmora.svg
out=${1:-$here/hicolor}
for n in 16 32 48 64 128 256; do
    mkdir -p "$out/${n}x${n}/apps"
    rsvg-convert --width "$n" --height "$n" --format png -o "$out/${n}x${n}/apps/org.velmora.Velmora.png" "$svg"
done
