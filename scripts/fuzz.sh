#!/bin/sh
# Builds the libFuzzer targets of fuzz/ with clang (ASan + UBSan, the core instrumented too)
# and runs each of them.
#   scripts/fuzz.sh             a bounded smoke from seed 1: 200000 runs of the year target,
#                               80000 of each target that runs the window's commands on
#                               real files (slower: each run writes and syncs files)
#   scripts/fuzz.sh SECONDS     a long run: all targets at once for SECONDS, inputs up to
#                               1024 bytes, the corpus kept in build-fuzz/corpus/<target>
#                               and grown from run to run
# Prints the executions per target; exits non-zero when any target finds a failure, whose
# input is left in build-fuzz/artifacts/.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-fuzz"
seconds=${1:-}
. "$here/scripts/packages.sh"
cxx=${ZORV_FUZZ_CXX:-$FUZZ_CXX}
# shellcheck disable=SC2086
[ -n "${ZORV_FUZZ_CXX:-}" ] || sh "$here/scripts/deps.sh" $FUZZ_PACKAGES
targets="rok register export"

(cd "$here" && ZORV_FUZZ_CXX="$cxx" cmake --preset fuzz -DZORV_WERROR="${ZORV_WERROR:-OFF}" \
    >/dev/null)
# The targets alone: the plain libraries of the same build are not what they run.
# shellcheck disable=SC2046,SC2086
cmake --build "$build" -j"$(nproc)" --target $(printf '%s_fuzz ' $targets) >/dev/null

mkdir -p "$build/artifacts"

# Runs one target; its log is $build/<target>.log.
run() {
    target=$1
    if [ -n "$seconds" ]; then
        # New inputs go into the first folder; the seeds in the repository stay as they are.
        corpus="$build/corpus/$target"
        mkdir -p "$corpus"
        limit="-max_total_time=$seconds -max_len=1024"
    else
        corpus="$build/smoke/$target"
        rm -rf "$corpus"
        mkdir -p "$corpus"
        runs=200000
        [ "$target" = rok ] || runs=80000
        limit="-runs=$runs -seed=1"
    fi
    # shellcheck disable=SC2086
    "$build/${target}_fuzz" $limit -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" "$corpus" "$here/fuzz/corpus/$target" \
        >"$build/$target.log" 2>&1
}

if [ -n "$seconds" ]; then
    pids=""
    for target in $targets; do
        run "$target" &
        pids="$pids $!"
    done
    for pid in $pids; do
        wait "$pid" || true
    done
else
    for target in $targets; do
        run "$target" || true
    done
fi

failed=0
total=0
for target in $targets; do
    log="$build/$target.log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    if [ -n "$runs" ] && ! grep -qE 'property broken|ERROR: |runtime error' "$log"; then
        echo "fuzz $target: $runs executions, no failure"
        total=$((total + runs))
    else
        failed=$((failed + 1))
        echo "fuzz $target: FAILED, see $log and $build/artifacts/"
        grep -A12 -E 'property broken|ERROR: |runtime error' "$log" | head -40
    fi
done
count=$(echo $targets | wc -w)
echo "fuzz: $count targets, $total executions, $failed failing" | tee "$build/summary.txt"
[ "$failed" -eq 0 ]
