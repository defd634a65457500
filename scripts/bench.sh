#!/bin/sh
# Builds zorv with its benchmarks and runs them all; figures are medians, each beside its
# floor measured in the same run. Takes a few minutes; run it on an otherwise idle machine.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/packages.sh"
sh "$here/scripts/deps.sh" $BENCH_PACKAGES
build="$here/build-bench"
# Timings need an optimised build, whatever the test build uses.
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_BUILD_TESTS=OFF \
    -DZORV_BUILD_BENCHMARKS=ON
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
