#!/usr/bin/env bash
# The Linux install as a user gets it: validators on the desktop and AppStream
# files, the Debian package's contents and dependencies, and the installed
# tuner (read-only program folder) keeping its profiles in the XDG data folder
# while a portable copy keeps them beside itself.
#   tst_install.sh <build tree> <source tree>
set -euo pipefail
build=$(readlink -f "$1")
src=$(readlink -f "$2")
work=$(mktemp -d /tmp/wheelbase-install.XXXXXX)
pids=()
passed=0
failed=0
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

check() { # <description> <command...>
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $what" >&2
    fi
}

wait_for() { # <tenths> <command...>
    local tries=$1
    shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
    return 1
}

# --- metadata validators ---------------------------------------------------
for desktop in "$src"/dist/linux/*.desktop; do
    check "desktop-file-validate $(basename "$desktop")" desktop-file-validate "$desktop"
done
for metainfo in "$src"/dist/linux/*.metainfo.xml; do
    check "appstreamcli validate $(basename "$metainfo")" appstreamcli validate --no-net "$metainfo"
done

# --- the package -----------------------------------------------------------
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/package/*.deb)
dpkg -x "$deb" "$work/root"
root=$work/root

expected=(
    usr/bin/wheelbase-tuner
    usr/bin/wheelbase-updater
    usr/bin/wheelbase-chanset
    usr/bin/wheelbase-wheelsim
    usr/libexec/wheelbase/tuner
    usr/libexec/wheelbase/updater
    usr/libexec/wheelbase/chanset
    usr/libexec/wheelbase/wheelsim
    usr/lib/udev/rules.d/60-wheelbase.rules
    usr/share/applications/org.wheelbase.Tuner.desktop
    usr/share/applications/org.wheelbase.Updater.desktop
    usr/share/icons/hicolor/48x48/apps/org.wheelbase.Updater.png
    usr/share/applications/org.wheelbase.ChannelSetter.desktop
    usr/share/icons/hicolor/48x48/apps/org.wheelbase.ChannelSetter.png
    usr/share/metainfo/org.wheelbase.Tuner.metainfo.xml
    usr/share/icons/hicolor/16x16/apps/org.wheelbase.Tuner.png
    usr/share/icons/hicolor/48x48/apps/org.wheelbase.Tuner.png
    usr/share/icons/hicolor/256x256/apps/org.wheelbase.Tuner.png
)
for file in "${expected[@]}"; do
    check "package holds $file" test -f "$root/$file"
done
for launcher in "$root"/usr/bin/*; do
    check "$(basename "$launcher") is executable and namespaced" \
        bash -c '[[ -x "$1" && $(basename "$1") == wheelbase-* ]]' _ "$launcher"
done
# Nothing lands outside the folders a package of this kind owns.
check "no stray files" bash -c '! (cd "$1" && find . -type f | grep -vE "^\./usr/(bin|libexec/wheelbase|lib/udev/rules.d|share/(applications|metainfo|icons/hicolor|doc))/")' _ "$root"
depends=$(dpkg-deb -f "$deb" Depends)
check "runtime dependencies declared ($depends)" bash -c '[[ "$1" == *libqt5widgets5* && "$1" == *libudev1* ]]' _ "$depends"
rule=$root/usr/lib/udev/rules.d/60-wheelbase.rules
check "udev rule tags both products with uaccess" \
    bash -c 'grep -q "0522.*uaccess" "$1" && grep -q "0524.*uaccess" "$1" && ! grep -qE "MODE|GROUP" "$1"' _ "$rule"

# --- installed tuner: read-only program folder ------------------------------
chmod -R a-w "$root/usr/libexec/wheelbase"
export QT_QPA_PLATFORM=offscreen
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config
export HIDSIM_DIR=$work/bus
mkdir -p "$HOME" "$HIDSIM_DIR"
"$root/usr/bin/wheelbase-wheelsim" --rate 100 >"$work/wheelsim.log" 2>&1 &
pids+=($!)
wait_for 100 compgen -G "$HIDSIM_DIR/*.sock" >/dev/null

"$root/usr/bin/wheelbase-tuner" >"$work/tuner.log" 2>&1 &
tuner=$!
pids+=($tuner)
xdg_profile=$XDG_DATA_HOME/wheelbase/tuner/ini/data.ini
check "installed tuner creates its default profile in the XDG data folder" wait_for 600 test -s "$xdg_profile"
check "installed tuner writes nothing into its program folder" \
    bash -c '[[ -z $(find "$1" -newer "$2" -print -quit) && ! -e "$1/ini" ]]' _ "$root/usr/libexec/wheelbase" "$deb"
kill "$tuner"; wait "$tuner" 2>/dev/null || true

# --- portable copy: profiles beside itself -----------------------------------
portable=$work/portable
mkdir -p "$portable"
cp "$root/usr/libexec/wheelbase/tuner" "$portable/"
chmod u+w "$portable/tuner"
export XDG_DATA_HOME=$work/home/data-portable
"$portable/tuner" >"$work/portable.log" 2>&1 &
tuner=$!
pids+=($tuner)
check "portable tuner keeps its default profile beside itself" wait_for 600 test -s "$portable/ini/data.ini"
check "portable tuner writes nothing into the XDG data folder" bash -c '[[ ! -e "$1/wheelbase" ]]' _ "$XDG_DATA_HOME"
kill "$tuner"; wait "$tuner" 2>/dev/null || true

echo "install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
