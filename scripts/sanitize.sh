#!/bin/sh
# Builds everything again in build-sanitize with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer, and runs every test there but the desktop shell tests (they
# check installing and packaging, not our code, and take long). The first finding fails
# its test. LeakSanitizer runs everywhere, the Qt window tests included, with nothing
# suppressed.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/packages.sh"
# shellcheck disable=SC2086
sh "$here/scripts/deps.sh" $TEST_PACKAGES
build="$here/build-sanitize"

# The sanitize preset (CMakePresets.json): -O1 and line tables, as the sanitizers' own advice
# goes: reports keep their file and line, and the build takes half the time of -O2 with full
# debug information.
(cd "$here" && cmake --preset sanitize -DZORV_WERROR="${ZORV_WERROR:-OFF}" >/dev/null)
cmake --build "$build" -j"$(nproc)" >/dev/null

# The sanitize test preset sets the sanitizers' options and leaves out the desktop tests.
cd "$here"
ctest --preset sanitize -j"$(nproc)" --output-log "$build/ctest.log"
