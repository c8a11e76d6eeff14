#!/usr/bin/env bash
# Builds the release tree and runs every benchmark program, printing its
# figures, one "name value (target OP limit ...)" per line. Each target is
# checked here; the missed ones (and programs that failed) are listed again
# at the end, and the script then ends non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh release >/dev/null
export QT_QPA_PLATFORM=offscreen

# Prints the lines of a benchmark's output whose target is missed.
missed_targets() {
    awk '
        match($0, /\(target (<=|>=|<|>|=) *-?[0-9.]+/) {
            split(substr($0, RSTART + 8, RLENGTH - 8), t, " ")
            op = t[1]; limit = t[2] + 0; value = $2 + 0
            ok = (op == "<"  && value <  limit) || (op == "<=" && value <= limit) ||
                 (op == ">"  && value >  limit) || (op == ">=" && value >= limit) ||
                 (op == "="  && value == limit)
            if (!ok || $2 !~ /^-?[0-9.]+$/) print
        }'
}

misses=()
while IFS= read -r program; do
    name=$(basename "$program")
    echo "== $name"
    set +e
    output=$("$program" 2>&1)
    code=$?
    set -e
    printf '%s\n' "$output"
    if [ "$code" -ne 0 ]; then
        misses+=("$name: ended with status $code")
    fi
    while IFS= read -r line; do
        [ -n "$line" ] && misses+=("$name: $line")
    done < <(printf '%s\n' "$output" | missed_targets)
done < <(find build/bench -type f -executable -name 'bench_*' | sort)

echo
if [ ${#misses[@]} -eq 0 ]; then
    echo "Every target met."
    exit 0
fi
echo "Missed targets (${#misses[@]}):"
printf '  %s\n' "${misses[@]}"
exit 1
