#!/usr/bin/env bash
# Builds the release tree, starts the tuner on a virtual X display against the
# simulated wheel base, and saves a picture of each of its three pages in
# screenshots/. The pages are reached by clicking the left bar's buttons.
#
#   scripts/screenshots.sh                 build, then shoot
#   BUILD_DIR=build-x scripts/screenshots.sh   shoot from an existing tree, no build
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${BUILD_DIR:-}" ]; then
    scripts/install-deps.sh
    scripts/build.sh release >/dev/null
    BUILD_DIR=build
fi
tuner=$BUILD_DIR/tuner/tuner
wheelsim=$BUILD_DIR/sim/wheelsim/wheelsim
out=screenshots
mkdir -p "$out"

work=$(mktemp -d /tmp/wheelbase-shots.XXXXXX)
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

# A display number nobody uses.
display=99
while [ -e /tmp/.X11-unix/X$display ] || [ -e /tmp/.X$display-lock ]; do
    display=$((display + 1))
done
Xvfb :$display -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for 100 test -e /tmp/.X11-unix/X$display
export DISPLAY=:$display

export HIDSIM_DIR=$work/bus
mkdir -p "$HIDSIM_DIR"
"$wheelsim" --rate 250 >"$work/wheelsim.log" 2>&1 &
pids+=($!)
wait_for 100 compgen -G "$HIDSIM_DIR/*.sock" >/dev/null

"$tuner" >"$work/tuner.log" 2>&1 &
pids+=($!)
find_window() { window=$(xdotool search --onlyvisible --name '^ZANDREL$' 2>/dev/null | head -n1) && [ -n "$window" ]; }
wait_for 200 find_window
# No window manager places it: put it in the corner so the whole window shows.
xdotool windowmove "$window" 0 0
sleep 1.5 # the status lamps and gauges settle after the first reports

shoot() { # <file name>
    sleep 0.5
    import -window "$window" "$out/$1"
    echo "$out/$1"
}
click_left_bar() { # <y of the button's centre>
    xdotool mousemove --window "$window" 41 "$1" click 1
}

shoot tuner-page0-parameters.png
click_left_bar 135
shoot tuner-page1-calibration.png
click_left_bar 225
shoot tuner-page2-information.png
