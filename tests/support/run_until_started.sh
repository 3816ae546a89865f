# Source it: run_until_started DIR COMMAND [ARGS...] starts the program in a
# folder on the offscreen platform and stops it once it has started its
# platform plugin, by which time every library it needs is loaded and has run
# its start-up code. It fails, saying how the program ended, when the program
# ended by itself first; ten seconds at most.
run_until_started() {
    local dir=$1
    shift
    (cd "$dir" && exec env QT_QPA_PLATFORM=offscreen "$@") &
    local pid=$! rc=0 _
    for _ in $(seq 1000); do
        grep -q '/libqoffscreen\.so' "/proc/$pid/maps" 2>/dev/null && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.01
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" || rc=$?
    # 143: ended by the signal sent here, so it was running.
    if [ "$rc" != 143 ]; then
        echo "run_until_started: $* ended with status $rc in $dir instead of running until stopped" >&2
        return 1
    fi
}
