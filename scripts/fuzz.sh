#!/usr/bin/env bash
# Runs every libFuzzer target of build-fuzz/ (scripts/build.sh fuzz) for a
# bounded time each: FUZZ_SECONDS, 45 unless set. The seeds in
# tests/fuzz/corpus/<target>/ are read, never written; what the run learns
# stays in a temporary folder. An input that breaks a target is kept in
# build-fuzz/artifacts/ and the script ends non-zero; replay it with
#   build-fuzz/tests/fuzz/<target> build-fuzz/artifacts/<file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-45}
artifacts=build-fuzz/artifacts
mkdir -p "$artifacts"
status=0
for target in build-fuzz/tests/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    work=$(mktemp -d)
    if "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$artifacts/$name-" "$work" "tests/fuzz/corpus/$name" >"$work/log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
        echo "$name: ${runs:-?} inputs in ${seconds} s, no broken promise"
    else
        echo "$name: FAILED" >&2
        grep -E "broken|ERROR|SUMMARY|Test unit written" "$work/log" >&2 || tail -20 "$work/log" >&2
        status=1
    fi
    rm -rf "$work"
done
exit $status
