#!/usr/bin/env bash
# The program under an X server and a session bus of its own, with the
# accessibility bus that a screen reader uses, read by read_window.py.
#   run.sh <program>
set -euo pipefail
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")

if [ "${2:-}" != --in-session ]; then
    work=$(mktemp -d)
    xvfb_pid=
    trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "run.sh: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=:$(head -n 1 "$work/display")
    exec 3>&-
    # A session bus of its own, which ends with the command it runs.
    dbus-run-session -- "$0" "$1" --in-session
    exit
fi

# Starts the accessibility bus, which Qt looks for when it starts.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
/usr/bin/python3 "$here/read_window.py"
