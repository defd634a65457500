#!/bin/sh
# Builds zorv with its tests and runs every test.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/scripts/packages.sh"
sh "$here/scripts/deps.sh" $TEST_PACKAGES
cmake -S "$here" -B "$here/build" -DZORV_BUILD_TESTS=ON -DZORV_BUILD_BENCHMARKS=ON
cmake --build "$here/build" -j"$(nproc)"
cd "$here/build"
# The summary below must not show the tallies of an earlier run.
rm -f "$here/build/ctest.log" "$here/build-sanitize/ctest.log" "$here/build-fuzz/summary.txt"
status=0
ctest --output-on-failure -j"$(nproc)" --output-log "$here/build/ctest.log" || status=1

# Every test again under ASan and UBSan, then a bounded run of each fuzz target.
echo "== The tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize)"
sh "$here/scripts/sanitize.sh" || status=1
echo "== Fuzz smoke (build-fuzz)"
sh "$here/scripts/fuzz.sh" || status=1

echo "== Summary"
echo "sanitizers: $(grep -h 'tests passed' "$here/build-sanitize/ctest.log" 2>/dev/null ||
    echo 'did not run')"
echo "$(tail -n 1 "$here/build-fuzz/summary.txt" 2>/dev/null || echo 'fuzz: did not run')"
grep -h 'tests passed' "$here/build/ctest.log" || echo "tests: did not finish"
exit $status
