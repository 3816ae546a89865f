#!/usr/bin/env bash
# The program under an X server and a session bus of its own, with the
# accessibility bus that a screen reader uses, read by read_window.py.
#   run.sh <program>
set -euo pipefail
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")

if [ "${2:-}" != --in-session ]; then
    . "$here/../support/xsession.sh"
    trap xsession_stop EXIT
    xsession_start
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
