#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh            -> build/        (release with debug info)
#   scripts/build.sh asan       -> build-asan/   (debug, ASan + UBSan)
#   scripts/build.sh fuzz       -> build-fuzz/   (clang, libFuzzer + ASan + UBSan; the fuzz targets only)
#   scripts/build.sh tsan       -> build-tsan/   (ThreadSanitizer; the device-link and window tests only)
set -euo pipefail
cd "$(dirname "$0")/.."

kind=${1:-release}
targets=()
case "$kind" in
    release) dir=build;      args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DWHEELBASE_SANITIZE=OFF) ;;
    asan)    dir=build-asan; args=(-DCMAKE_BUILD_TYPE=Debug -DWHEELBASE_SANITIZE=ON) ;;
    fuzz)    dir=build-fuzz; args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DWHEELBASE_FUZZ=ON
                                   -DCMAKE_CXX_COMPILER=clang++)
             targets=(--target fuzzers) ;;
    tsan)    dir=build-tsan; args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DWHEELBASE_TSAN=ON)
             targets=(--target tsan_tests) ;;
    *) echo "usage: $0 [release|asan|fuzz|tsan]" >&2; exit 2 ;;
esac

# ccache, when present, shares object files between build trees and clones.
if command -v ccache >/dev/null; then
    args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
fi
cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
