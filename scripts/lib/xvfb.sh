# Shared by the screenshot scripts; source it after setting $work to a scratch
# folder of the script's own. Background processes added to `pids` are
# stopped, last started first, and the folder removed, when the script ends.
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

wait_for() { # <tenths of a second> <command...>
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    echo "timed out waiting for: $*" >&2
    return 1
}

start_xvfb() { # <width>x<height>x<depth>: a private display on a free number
    local display=99
    while [ -e /tmp/.X11-unix/X$display ] || [ -e /tmp/.X$display-lock ]; do
        display=$((display + 1))
    done
    Xvfb :$display -screen 0 "$1" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    wait_for 100 test -e /tmp/.X11-unix/X$display
    export DISPLAY=:$display
}
