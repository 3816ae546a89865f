#!/usr/bin/env bash
# The page in headless Chromium, driven through the DevTools protocol with
# real input events and compared pixel for pixel with the desktop's export.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
BUILD_DIR=${BUILD_DIR:-build}
SITE=$BUILD_DIR/web/site
web/build.sh "$BUILD_DIR" "$SITE"
SITE=$SITE VELMORA=$BUILD_DIR/src/velmora PULSE_SERVER=/nonexistent \
    node --experimental-websocket --test --test-concurrency=1 --test-reporter=spec web/tests/web.test.mjs web/tests/menu.test.mjs web/tests/sound.test.mjs web/tests/offline.test.mjs
