# An X server of a shell test's own, the shell side of XSession.h. Source it:
#   . tests/support/xsession.sh
#   xsession_start [WIDTHxHEIGHTxDEPTH]   exports DISPLAY; XSESSION_PID is the server
#   xsession_stop                         stops the server again
# The server picks a free display and names it on a descriptor, so that
# tests side by side never race for one.

xsession_start() {
    local screen=${1:-1280x1024x24} named attempt
    named=$(mktemp "${TMPDIR:-/tmp}/xsession.XXXXXX")
    # A display number drawn at random, as XSession.cpp does, and why: the
    # lowest free one may belong to a server of another test still going
    # away. A number in use makes the server exit at once; another is drawn.
    for attempt in $(seq 20); do
        Xvfb ":$((1000 + RANDOM % 30000))" -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$named" 2>/dev/null &
        XSESSION_PID=$!
        # Until it names the display, for ten seconds at most.
        local _
        for _ in $(seq 500); do
            [ -s "$named" ] && break
            kill -0 "$XSESSION_PID" 2>/dev/null || break
            sleep 0.02
        done
        [ -s "$named" ] && break
        kill "$XSESSION_PID" 2>/dev/null || true
        wait "$XSESSION_PID" 2>/dev/null || true
    done
    if [ ! -s "$named" ]; then
        rm -f "$named"
        echo "xsession: Xvfb did not start" >&2
        return 1
    fi
    DISPLAY=:$(head -n 1 "$named")
    export DISPLAY
    rm -f "$named"
}

xsession_stop() {
    [ -n "${XSESSION_PID:-}" ] || return 0
    kill "$XSESSION_PID" 2>/dev/null || true
    wait "$XSESSION_PID" 2>/dev/null || true
    XSESSION_PID=
}
