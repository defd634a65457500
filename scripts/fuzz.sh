#!/bin/sh
# Builds the libFuzzer targets of fuzz/ with clang (ASan + UBSan, the core instrumented too)
# and runs each of them.
#   scripts/fuzz.sh             a bounded smoke: 200000 runs of each target from seed 1
#   scripts/fuzz.sh SECONDS     a long run: SECONDS per target, the corpus kept in
#                               build-fuzz/corpus/<target> and grown from run to run
# Prints the executions per target; exits non-zero when any target finds a failure, whose
# input is left in build-fuzz/artifacts/.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-fuzz"
seconds=${1:-}
cxx=${ZORV_FUZZ_CXX:-clang++-14}
targets="rok register export"

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZORV_BUILD_FUZZERS=ON -DZORV_BUILD_GUI=OFF -DZORV_BUILD_TESTS=OFF \
    -DZORV_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

mkdir -p "$build/artifacts"
failed=0
total=0
for target in $targets; do
    if [ -n "$seconds" ]; then
        # New inputs go into the first folder; the seeds in the repository stay as they are.
        corpus="$build/corpus/$target"
        mkdir -p "$corpus"
        limit="-max_total_time=$seconds"
    else
        corpus="$build/smoke/$target"
        rm -rf "$corpus"
        mkdir -p "$corpus"
        limit="-runs=200000 -seed=1"
    fi
    log="$build/$target.log"
    # shellcheck disable=SC2086
    if "$build/${target}_fuzz" $limit -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" "$corpus" "$here/fuzz/corpus/$target" \
        >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz $target: ${runs:-?} executions, no failure"
        total=$((total + ${runs:-0}))
    else
        failed=$((failed + 1))
        echo "fuzz $target: FAILED, see $log and $build/artifacts/"
        grep -A12 -E 'property broken|ERROR:|runtime error' "$log" | head -40
    fi
done
count=$(echo $targets | wc -w)
echo "fuzz: $count targets, $total executions, $failed failing"
[ "$failed" -eq 0 ]
