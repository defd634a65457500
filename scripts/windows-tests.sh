#!/bin/sh
# Builds the core and its tests for Windows with MinGW-w64 and runs them under Wine; also
# builds the core for 32-bit Windows (compiled only: this kernel runs no 32-bit programs).
# The package list and $common are word lists on purpose.
# shellcheck disable=SC1091,SC2086
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/packages.sh"
sh "$here/scripts/deps.sh" $WINDOWS_PACKAGES

jobs=$(nproc)
build64="$here/build-windows"
build32="$here/build-windows-i686"
common="-DZORV_BUILD_GUI=OFF -DZORV_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DZORV_WERROR=${ZORV_WERROR:-OFF}"

echo "== 64-bit: core and tests"
cmake -S "$here" -B "$build64" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
    $common -DZORV_BUILD_TESTS=ON -DZORV_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build "$build64" -j"$jobs" --target core_tests files_tests

echo "== 32-bit: core"
cmake -S "$here" -B "$build32" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-i686.cmake" \
    $common -DZORV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build32" -j"$jobs" --target zorv_core

# A prefix of our own, made quietly; no Mono or Gecko installer, no display needed.
export WINEPREFIX="$build64/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== making the Wine prefix"
    mkdir -p "$WINEPREFIX"
    if ! timeout 300 "$wine" wineboot --init >"$build64/wineboot.log" 2>&1; then
        cat "$build64/wineboot.log" >&2
        echo "windows: Wine could not make its prefix" >&2
        exit 1
    fi
fi
trap '"$wineserver" -k 2>/dev/null || true' EXIT

passed=0
failed=0
skipped=0
for test in core_tests files_tests; do
    echo "== $test.exe under Wine"
    log="$build64/$test.log"
    status=0
    (cd "$build64" && timeout 900 "$wine" "tests/$test.exe") >"$log.raw" 2>&1 || status=$?
    tr -d '\r' <"$log.raw" >"$log"
    # The summary, and each failed test once (the lines without a time).
    grep -E '^\[==========\]|^\[  (PASSED|SKIPPED|FAILED)  ?\] ' "$log" |
        grep -vE ' \([0-9]+ ms\)$' || true
    p=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' "$log")
    f=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\{0,1\}, listed below.*/\1/p' "$log")
    s=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\{0,1\},.*/\1/p' "$log")
    if [ -z "$p" ] || ! grep -q '^\[==========\] .* ran\.' "$log" ||
        { [ "$status" -ne 0 ] && [ -z "$f" ]; }; then
        tail -n 40 "$log" >&2
        echo "windows: $test.exe did not finish (status $status)" >&2
        failed=$((failed + 1))
        continue
    fi
    passed=$((passed + p))
    failed=$((failed + ${f:-0}))
    skipped=$((skipped + ${s:-0}))
done

if [ "$skipped" -gt 0 ]; then
    echo "windows: $passed passed, $failed failed, $skipped skipped"
else
    echo "windows: $passed passed, $failed failed"
fi
[ "$failed" -eq 0 ]
