#!/usr/bin/env bash
# Builds the release tree and runs every benchmark program, printing its
# figures (one "name value" per line) and the targets they are held to.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh release >/dev/null
export QT_QPA_PLATFORM=offscreen

status=0
while IFS= read -r program; do
    echo "== $(basename "$program")"
    "$program" || status=1
done < <(find build/bench -type f -executable -name 'bench_*' | sort)
exit $status
