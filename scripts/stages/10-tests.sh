#!/usr/bin/env bash
# The whole Qt Test suite of the normal build, the real-window test included.
# Every test points at a sound server of its own or at none (tests/CMakeLists.txt);
# that none reaches the machine's own, even by trying, is shown by tracing
# every connect() of a run:
#   tests/support/no_default_sound_server.sh ctest --test-dir build -j 6
# It is not part of this run: traced, the timing tests measure the tracer,
# and under strace's seccomp filter a test's window manager stops mapping
# windows when the machine is loaded.
set -euo pipefail
# The listing is read whole: grep -q would stop early and, under pipefail,
# fail the pipeline through ctest's broken pipe.
listing=$(ctest --test-dir "$BUILD_DIR" -N)
if ! grep -q tst_xwindow <<<"$listing"; then
    echo "the real-window test was not configured (libxcb1-dev missing?)" >&2
    exit 1
fi
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
