#!/usr/bin/env bash
# Installs what is missing, builds the release and the ASan+UBSan trees, and
# runs the whole test suite in both; then the device-link and window tests
# under ThreadSanitizer, and every fuzz target for a bounded time
# (FUZZ_SECONDS each, see scripts/fuzz.sh) when clang's libFuzzer is there.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
kinds=(release asan tsan)
fuzzer=$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null || true)
if [ -f "$fuzzer" ]; then
    kinds+=(fuzz)
else
    echo "== no libFuzzer: the fuzz targets only replay their corpus in the suites"
fi
for kind in "${kinds[@]}"; do
    scripts/build.sh "$kind"
done

status=0
for dir in build build-asan; do
    echo "== tests in $dir"
    (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300) || status=1
done
echo "== device-link and window tests under ThreadSanitizer (build-tsan)"
(cd build-tsan && QT_QPA_PLATFORM=offscreen ctest -L threads --output-on-failure --timeout 300) || status=1
if [ -f "$fuzzer" ]; then
    echo "== fuzz targets (build-fuzz)"
    scripts/fuzz.sh || status=1
fi
exit $status
