#!/usr/bin/env bash
# Installs what is missing, builds, and starts the tuner: against the wheel
# base if one is plugged in, otherwise against the simulated one (wheelsim).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh release >/dev/null

real_base_attached() {
    grep -qs 'HID_ID=0003:00000483:00000522' /sys/bus/hid/devices/*/uevent
}

if [ -z "${HIDSIM_DIR:-}" ] && real_base_attached; then
    exec build/tuner/tuner
fi

export HIDSIM_DIR=${HIDSIM_DIR:-$(mktemp -d /tmp/wheelbase-bus.XXXXXX)}
# Other shells can tell the simulated base what to do through a FIFO beside
# the bus folder: echo fault 4 > <it>, echo replug > <it>, ...
control=$HIDSIM_DIR.ctl
build/sim/wheelsim/wheelsim --rate 250 --control "$control" &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null; wait $sim_pid 2>/dev/null || true' EXIT
echo "Simulated base: commands go to $control (fault 4, effects 0x40, firmware 5000, unplug, plug, replug)"
# The tuner looks for the base once at start; give the simulator its moment.
for _ in $(seq 50); do
    compgen -G "$HIDSIM_DIR/*.sock" >/dev/null && break
    sleep 0.1
done
build/tuner/tuner
