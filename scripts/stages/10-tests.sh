#!/usr/bin/env bash
# The whole Qt Test suite of the normal build, the real-window test included.
set -euo pipefail
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
