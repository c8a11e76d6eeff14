#!/usr/bin/env bash
# Builds the release tree and shows the updater on a virtual X display against
# the simulated boot loader (wheelsim --pid 0x0524) and a local FTP server
# (python3-pyftpdlib) that holds a newer firmware. It saves three pictures in
# screenshots/: the window as it opens, the question about the new firmware,
# and the transfer under way (with its Chinese status text).
#
#   scripts/screenshot-updater.sh                    build, then shoot
#   BUILD_DIR=build-x scripts/screenshot-updater.sh  shoot from an existing tree
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${BUILD_DIR:-}" ]; then
    scripts/install-deps.sh
    scripts/build.sh release >/dev/null
    BUILD_DIR=build
fi
out=screenshots
mkdir -p "$out"

work=$(mktemp -d /tmp/wheelbase-updater-shots.XXXXXX)
source scripts/lib/xvfb.sh

# A portable copy of the updater, so its updater.ini and downloads stay in
# the work folder.
mkdir -p "$work/program"
cp "$BUILD_DIR/updater/updater" "$work/program/updater"

# The update server: model QXC's version file names 3107, and 3107.bin is a
# 64 KB firmware (40000-byte DSP image, 25520-byte ARM image).
mkdir -p "$work/server/QXC"
printf '3107\r\n' >"$work/server/QXC/QXC.txt"
/usr/bin/python3 - "$work/server/QXC/3107.bin" <<'PY'
import struct, sys
dsp, arm = 40000, 25520
body = bytes((i * 13 + (i >> 8)) & 0xFF for i in range(dsp + arm))
open(sys.argv[1], "wb").write(struct.pack(">IIII", dsp, 0, arm, 0) + body)
PY
coproc FTP { exec /usr/bin/python3 tests/support/ftpserver.py "$work/server"; }
pids+=("$FTP_PID")
read -r _ port <&"${FTP[0]}"
printf '[Server]\nHost=127.0.0.1\nPort=%s\n' "$port" >"$work/program/updater.ini"

start_xvfb 800x400x24

export HIDSIM_DIR=$work/bus
mkdir -p "$HIDSIM_DIR"
"$BUILD_DIR/sim/wheelsim/wheelsim" --pid 0x0524 --firmware 3106 >"$work/wheelsim.log" 2>&1 &
pids+=($!)
wait_for 100 compgen -G "$HIDSIM_DIR/*.sock" >/dev/null

"$work/program/updater" >"$work/updater.log" 2>&1 &
pids+=($!)
find_window() { # <title>
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) && [ -n "$window" ]
}
wait_for 200 find_window MainWindow
main=$window
xdotool windowmove "$main" 20 20
sleep 1

shoot() { # <window> <file name>
    import -window "$1" "$out/$2"
    echo "$out/$2"
}
click() { # <window> <x> <y>
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

shoot "$main" updater-start.png

click "$main" 290 108 # "Check Update"
wait_for 100 find_window Information
sleep 0.5
shoot "$window" updater-new-firmware.png
xdotool windowfocus --sync "$window" key Return # Yes: fetch the firmware
wait_for 100 find_window Warning      # "Update is Successful"
xdotool windowfocus --sync "$window" key Return

click "$main" 116 108 # "DownLoad"
xdotool mousemove 700 350 # off the buttons, which light up under the pointer
sleep 6
shoot "$main" updater-transfer.png
