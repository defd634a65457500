#!/bin/sh
# Builds zorv with its tests and runs every test: the tests, the tests again under the
# sanitizers, a fuzz smoke, the Windows tests under Wine, and the 32-bit Windows tests under
# 32-bit Wine in a virtual machine.
# ZORV_WERROR=ON makes every warning in our code an error (CI does so).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/scripts/packages.sh"
start=$(date +%s)
elapsed() {
    echo "$(($(date +%s) - start)) s"
}
# shellcheck disable=SC2086
sh "$here/scripts/deps.sh" $TEST_PACKAGES $WINDOWS_PACKAGES
echo "== Packages ready ($(elapsed))"
# The default preset (CMakePresets.json): line tables are all a failing test's backtrace
# needs; full debug information takes a fifth more of the build's time.
(cd "$here" && cmake --preset default -DZORV_WERROR="${ZORV_WERROR:-OFF}")
cmake --build "$here/build" -j"$(nproc)"
echo "== Built ($(elapsed))"
cd "$here/build"
# The summary below must not show the tallies of an earlier run.
rm -f "$here/build/ctest.log" "$here/build-sanitize/ctest.log" "$here/build-fuzz/summary.txt" \
    "$here/build/windows-tests.log" "$here/build/windows-tests.failed" \
    "$here/build/windows-i686-tests.log" "$here/build/windows-i686-tests.failed"
status=0
ctest --output-on-failure -j"$(nproc)" --output-log "$here/build/ctest.log" || status=1
echo "== Tests done ($(elapsed))"

# Every test again under ASan and UBSan, then a bounded run of each fuzz target.
echo "== The tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize)"
sh "$here/scripts/sanitize.sh" || status=1
echo "== Sanitizers done ($(elapsed))"
echo "== Fuzz smoke (build-fuzz)"
sh "$here/scripts/fuzz.sh" || status=1
echo "== Fuzz done ($(elapsed))"
echo "== The Windows tests under Wine (build-windows)"
{ sh "$here/scripts/windows-tests.sh" 2>&1 || touch "$here/build/windows-tests.failed"; } |
    tee "$here/build/windows-tests.log"
[ ! -e "$here/build/windows-tests.failed" ] || status=1
echo "== Windows tests done ($(elapsed))"
echo "== The 32-bit Windows tests under 32-bit Wine in a virtual machine (build-windows-i686-tests)"
{ sh "$here/scripts/windows-i686-tests.sh" 2>&1 || touch "$here/build/windows-i686-tests.failed"; } |
    tee "$here/build/windows-i686-tests.log"
[ ! -e "$here/build/windows-i686-tests.failed" ] || status=1
echo "== 32-bit Windows tests done ($(elapsed))"

echo "== Summary"
echo "sanitizers: $(grep -h 'tests passed' "$here/build-sanitize/ctest.log" 2>/dev/null ||
    echo 'did not run')"
echo "$(tail -n 1 "$here/build-fuzz/summary.txt" 2>/dev/null || echo 'fuzz: did not run')"
echo "$(grep -h '^windows: [0-9]' "$here/build/windows-tests.log" 2>/dev/null || echo 'windows: did not finish')"
echo "$(grep -h '^windows-i686: [0-9]' "$here/build/windows-i686-tests.log" 2>/dev/null ||
    echo 'windows-i686: did not finish')"
grep -h 'tests passed' "$here/build/ctest.log" || echo "tests: did not finish"
exit $status
