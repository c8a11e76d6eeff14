#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh            -> build/        (release with debug info)
#   scripts/build.sh asan       -> build-asan/   (debug, ASan + UBSan)
set -euo pipefail
cd "$(dirname "$0")/.."

kind=${1:-release}
case "$kind" in
    release) dir=build;      args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DWHEELBASE_SANITIZE=OFF) ;;
    asan)    dir=build-asan; args=(-DCMAKE_BUILD_TYPE=Debug -DWHEELBASE_SANITIZE=ON) ;;
    *) echo "usage: $0 [release|asan]" >&2; exit 2 ;;
esac

# ccache, when present, shares object files between build trees and clones.
if command -v ccache >/dev/null; then
    args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
fi
cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
