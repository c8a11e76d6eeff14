#!/usr/bin/env bash
# The tuner as a person meets it, on a virtual X display against the
# simulated wheel base, once in English and once in Chinese: start, the lamp
# sequence, a slider moved, a value typed and sent with Return, the
# calibration page with the live inputs, a fault raised by the base, Save and
# Save As, a profile loaded, the language switched, the base unplugged and
# plugged back, and quitting with Escape. Every step is saved as
# screenshots/tuner-<en|zh>-<nn>-<step>.png.
#
#   scripts/screenshots.sh                       build, then walk through
#   BUILD_DIR=build-x scripts/screenshots.sh     use an existing tree, no build
#   DOCS=1 scripts/screenshots.sh                also refresh the small copies in docs/
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${BUILD_DIR:-}" ]; then
    scripts/install-deps.sh
    scripts/build.sh release >/dev/null
    BUILD_DIR=build
fi
wheelsim=$BUILD_DIR/sim/wheelsim/wheelsim
out=screenshots
mkdir -p "$out"
rm -f "$out"/tuner-*.png

work=$(mktemp -d /tmp/wheelbase-shots.XXXXXX)
source scripts/lib/xvfb.sh

# Where each control of the window is, by name.
declare -A at
while read -r name x y; do
    at[$name]="$x $y"
done < <(QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tuner/tuner_controlmap" 2>/dev/null)

# The tuner runs as a portable copy in a folder of its own, so its profiles
# (ini/ beside it) are this walk's and not the build tree's.
mkdir -p "$work/app"
cp "$BUILD_DIR/tuner/tuner" "$work/app/tuner"
tuner=$work/app/tuner

start_xvfb 1280x720x24

export HIDSIM_DIR=$work/bus
mkdir -p "$HIDSIM_DIR"
control=$work/wheelsim.ctl
"$wheelsim" --rate 250 --control "$control" >"$work/wheelsim.log" 2>&1 &
pids+=($!)
wait_for 100 compgen -G "$HIDSIM_DIR/*.sock" >/dev/null
base() { echo "$*" >"$control"; } # a command to the running base

click() { # <control name>
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" ${at[$1]} click 1
    sleep 0.3
}
shoot() { # <file name> [whole screen] [settle seconds]
    sleep "${3:-0.4}"
    if [ -n "${2:-}" ]; then
        import -window root -crop 1200x675+0+0 "$out/$1"
    else
        import -window "$window" "$out/$1"
    fi
    echo "$out/$1"
}

walk() { # <en|zh>
    local lang=$1 n=0 other
    [ "$lang" = en ] && other=zh || other=en
    step() { # <name> [whole screen] [settle seconds]
        n=$((n + 1))
        shoot "$(printf 'tuner-%s-%02d-%s.png' "$lang" "$n" "$1")" "${2:-}" "${3:-0.4}"
    }

    "$tuner" >"$work/tuner-$lang.log" 2>&1 &
    local tuner_pid=$!
    pids+=($tuner_pid)
    find_window() { window=$(xdotool search --onlyvisible --name '^ZANDREL$' 2>/dev/null | head -n1) && [ -n "$window" ]; }
    wait_for 200 find_window
    # No window manager places it: put it in the corner so the whole window shows.
    xdotool windowmove "$window" 0 0
    step start
    sleep 4 # the red light runs down lamps 1 to 3, then lamp 4 turns green
    step connected

    # A slider moved with the keyboard, sent half a second later.
    click SliderJump
    xdotool key Right Right Right
    step slider-moved
    # A value typed and sent with Return: the field flashes red.
    click lineDamping
    xdotool key ctrl+a type 35
    xdotool key Return
    step typed-and-sent "" 0.05

    click toolButton_4
    step calibration
    base fault 4
    base effects 0x40
    click toolButton_6
    step information-fault
    base fault 0
    base effects 0x3f

    # Save into the default profile, Save As a new one, then load it.
    click ValueSet
    click tbt_savedata
    click toolButton_5
    sleep 0.5
    step save-as-dialog whole
    xdotool type "race-$lang.ini"
    xdotool key Return
    sleep 3.5 # the profile list looks at the folder every three seconds
    # The new profile is listed after data.ini: choose it.
    click CB_ReadFile
    xdotool key Down Return
    step profile-loaded

    # The other language, chosen in the language box.
    click toolButton_6
    click comboBox
    [ "$other" = en ] && xdotool key Down || xdotool key Up
    xdotool key Return
    step "language-$other"
    click ValueSet
    step "parameters-$other"
    # And back.
    click toolButton_6
    click comboBox
    [ "$lang" = en ] && xdotool key Down || xdotool key Up
    xdotool key Return
    click ValueSet

    base unplug
    sleep 0.5
    click toolButton_4
    step unplugged
    base plug
    sleep 4.5
    step plugged-back

    xdotool key --window "$window" Escape
    wait_for 50 bash -c "! kill -0 $tuner_pid 2>/dev/null"
    echo "tuner-$lang: quit with Escape"
}

# English first: a fresh installation starts in English. Its walk ends in
# English, and the Chinese walk starts from a profile that says Chinese.
walk en
sed -i 's/^Languages=.*/Languages=0/I' "$work/app/ini/data.ini"
walk zh

if [ -n "${DOCS:-}" ]; then
    # The README's pictures: half size, a small palette.
    for shot in en-02-connected en-05-calibration zh-02-connected zh-06-information-fault; do
        convert "$out/tuner-$shot.png" -resize 50% -colors 192 "PNG8:docs/tuner-$shot.png"
        echo "docs/tuner-$shot.png"
    done
fi
