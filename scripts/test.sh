#!/usr/bin/env bash
# Installs what is missing, builds the release and the ASan+UBSan trees, and
# runs the whole test suite in both.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
for kind in release asan; do
    scripts/build.sh "$kind"
done

status=0
for dir in build build-asan; do
    echo "== tests in $dir"
    (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300) || status=1
done
exit $status
