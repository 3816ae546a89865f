#!/usr/bin/env bash
# Runs a command, the whole test suite for instance, with every connect() of
# it and of its children traced, and fails if any of them went, or tried to
# go, to the machine's own sound server: the user's or the system's socket,
# the user's configuration folders, an abstract socket of the server's, or
# its TCP port. The command's own failure fails it too.
#   tests/support/no_default_sound_server.sh ctest --test-dir build -j 6
# Every system call of the traced processes stops them, so the tests that
# measure time may fail under it; strace's seccomp filter, which stops only
# connect(), made a test's window manager stop mapping windows on a loaded
# machine. Not for sanitized builds: a traced process cannot be stopped by
# LeakSanitizer.
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

log=$(mktemp "${TMPDIR:-/tmp}/connects.XXXXXX")
trap 'rm -f "$log"' EXIT
strace -f -qq -e trace=connect -e signal=none -o "$log" -- "$@"
status=$?

uid=$(id -u)
runtime=${XDG_RUNTIME_DIR:-/run/user/$uid}
home=${HOME:-/nonexistent}
# The places libpulse looks for a server when none is named.
forbidden=(
    "sun_path=\"/run/user/[0-9]+/pulse/"
    "sun_path=\"/var/run/pulse/"
    "sun_path=\"/run/pulse/"
    "sun_path=\"${runtime//./\\.}/pulse/"
    "sun_path=\"${home//./\\.}/\\.config/pulse/"
    "sun_path=\"${home//./\\.}/\\.pulse"
    "sun_path=@\"[^\"]*pulse"
    "sin6?_port=htons\\(4713\\)"
)
pattern=$(IFS='|'; echo "${forbidden[*]}")
hits=$(grep -E "connect\\(.*(${pattern})" "$log" || true)
total=$(grep -c 'connect(' "$log" || true)
if [ -n "$hits" ]; then
    echo "no_default_sound_server: connections to the machine's own sound server:" >&2
    echo "$hits" | head -20 >&2
    exit 1
fi
echo "no_default_sound_server: ${total} connect() calls traced, none to the machine's own sound server"
exit "$status"
