#!/usr/bin/env bash
# The whole Qt Test suite of the normal build, the real-window test included.
set -euo pipefail
if ! ctest --test-dir "$BUILD_DIR" -N | grep -q tst_xwindow; then
    echo "the real-window test was not configured (libxcb1-dev missing?)" >&2
    exit 1
fi
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
