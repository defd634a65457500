#!/bin/sh
# Builds zorv with its benchmarks and runs them all; figures are medians, each beside its
# floor measured in the same run. Takes a few minutes; run it on an otherwise idle machine.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/packages.sh"
sh "$here/scripts/deps.sh" $TEST_PACKAGES
# The build ./test.sh makes (the default preset, optimised), so the program measured is the
# one tested.
build="$here/build"
(cd "$here" && cmake --preset default)
cmake --build "$build" -j"$(nproc)"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORMTHEME=
cd "$build"
echo "== Save, Export and Load of a million persons (files_bench)"
./bench/files_bench
echo "== The window with a large register (window_bench)"
./bench/window_bench "${ZORV_BENCH_RUNS:-3}"
echo "== Start-up (startup_bench)"
./bench/startup_bench
rm -rf files_bench.tmp window_bench.tmp startup_bench.tmp startup_bench.report
echo "== zorv.exe under Wine (scripts/windows-bench.sh)"
sh "$here/scripts/windows-bench.sh"
