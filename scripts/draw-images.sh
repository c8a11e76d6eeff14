#!/usr/bin/env bash
# Rebuilds the skin painter and regenerates the tuner's images.
#   scripts/draw-images.sh      -> builds in build-images/, writes images/skin/
# The images are committed; run this after changing images/painter and
# commit the result together with the change.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${IMAGES_BUILD_DIR:-build-images}
cmake -S images/painter -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" --parallel 2
"$dir/drawimages" images/skin
