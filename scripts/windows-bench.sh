#!/bin/sh
# zorv.exe's window benchmarks under Wine on a virtual display of their own: start-up against
# a minimal Win32 window, Load and Add with 10,000, 100,000 and 1,000,000 persons listed, Add
# and Load of one very long name, a keystroke in a name field of 5 MB. Run by
# scripts/bench.sh; ZORV_BENCH_RUNS sets the number of runs (default 5), ZORV_BENCH_PARTS the
# parts to run (window_bench.cpp names them; default all).
# shellcheck disable=SC1091,SC2086,SC2154
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/packages.sh"
sh "$here/scripts/deps.sh" $WINDOWS_PACKAGES
# The zorv.exe the Windows tests run and the zip holds (the preset windows-x64).
build="$here/build-windows"
(cd "$here" && cmake --preset windows-x64 >/dev/null)
cmake --build "$build" -j"$(nproc)" --target zorv window_bench_win32 startup_floor_win32

. "$here/scripts/wine.sh"
start_wine "$build"
echo "== zorv.exe's window under Wine (window_bench_win32)"
status=0
(cd "$build" && "$wine" bench/win32/window_bench_win32.exe "${ZORV_BENCH_RUNS:-5}" \
    "${ZORV_BENCH_PARTS:-all}") \
    >"$build/window_bench.log" 2>&1 || status=$?
tr -d '\r' <"$build/window_bench.log"
exit $status
