#!/usr/bin/env bash
# The whole Qt Test suite of the normal build, the real-window test included,
# with every connect() traced: no test may reach the machine's own sound
# server, even by trying.
set -euo pipefail
# The listing is read whole: grep -q would stop early and, under pipefail,
# fail the pipeline through ctest's broken pipe.
listing=$(ctest --test-dir "$BUILD_DIR" -N)
if ! grep -q tst_xwindow <<<"$listing"; then
    echo "the real-window test was not configured (libxcb1-dev missing?)" >&2
    exit 1
fi
"$(dirname "$0")/../../tests/support/no_default_sound_server.sh" \
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
