#!/bin/sh
# Builds zorv with its tests and runs every test.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/scripts/packages.sh"
sh "$here/scripts/deps.sh" $TEST_PACKAGES
cmake -S "$here" -B "$here/build" -DZORV_BUILD_TESTS=ON
cmake --build "$here/build" -j"$(nproc)"
cd "$here/build"
ctest --output-on-failure -j"$(nproc)"
