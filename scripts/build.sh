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

cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
