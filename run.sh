#!/bin/sh
# Builds zorv and starts it. Files are read and written in the folder you start it from.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/scripts/packages.sh"
sh "$here/scripts/deps.sh" $BUILD_PACKAGES
cmake -S "$here" -B "$here/build" -DZORV_BUILD_TESTS=OFF -DZORV_BUILD_BENCHMARKS=OFF
cmake --build "$here/build" -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "zorv is built ($here/build/zorv) but needs a graphical display to start, and none was found." >&2
    echo "Run this from a desktop session, or try it under a virtual display: xvfb-run -a $here/build/zorv" >&2
    exit 1
fi
exec "$here/build/zorv"
