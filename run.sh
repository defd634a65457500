#!/bin/sh
# Builds zorv and starts it. Files are read and written in the folder you start it from.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/scripts/packages.sh"
sh "$here/scripts/deps.sh" $BUILD_PACKAGES
# The release preset, in build-release: the tests' build in build/ is left as it is.
(cd "$here" && cmake --preset release >/dev/null)
cmake --build "$here/build-release" -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "zorv is built ($here/build-release/zorv) but needs a graphical display to start, and none was found." >&2
    echo "Run this from a desktop session, or try it under a virtual display: xvfb-run -a $here/build-release/zorv" >&2
    exit 1
fi
exec "$here/build-release/zorv"
