#!/usr/bin/env bash
# Builds the release tree, starts the channel setter on a virtual X display
# against the simulated wheel base (channel 12), and saves a picture of its
# window in screenshots/chanset.png.
#
#   scripts/screenshot-chanset.sh                      build, then shoot
#   BUILD_DIR=build-x scripts/screenshot-chanset.sh    shoot from an existing tree, no build
#   OUT=docs/chanset.png scripts/screenshot-chanset.sh  save elsewhere
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${BUILD_DIR:-}" ]; then
    scripts/install-deps.sh
    scripts/build.sh release >/dev/null
    BUILD_DIR=build
fi
chanset=$BUILD_DIR/chanset/chanset
wheelsim=$BUILD_DIR/sim/wheelsim/wheelsim
out=${OUT:-screenshots/chanset.png}
mkdir -p "$(dirname "$out")"

work=$(mktemp -d /tmp/wheelbase-chanset.XXXXXX)
source scripts/lib/xvfb.sh

start_xvfb 640x480x24

export HIDSIM_DIR=$work/bus
mkdir -p "$HIDSIM_DIR"
"$wheelsim" --rate 0 --channel 12 >"$work/wheelsim.log" 2>&1 &
pids+=($!)
wait_for 100 compgen -G "$HIDSIM_DIR/*.sock" >/dev/null

"$chanset" >"$work/chanset.log" 2>&1 &
pids+=($!)
find_window() { window=$(xdotool search --onlyvisible --name '^MainWindow$' 2>/dev/null | head -n1) && [ -n "$window" ]; }
wait_for 200 find_window
# No window manager places it: put it in the corner so the whole window shows.
xdotool windowmove "$window" 0 0
sleep 1 # the base answers the read request with its channel

import -window "$window" "$out"
echo "$out"
