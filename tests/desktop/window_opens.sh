#!/bin/sh
# Starts PROGRAM on a virtual X display, waits for its window and checks that its WM_CLASS is
# WMCLASS, which the launcher's StartupWMClass has to match for the desktop to tie the window
# to the launcher. Usage: window_opens.sh PROGRAM WMCLASS
set -eu
. "$(dirname "$0")/common.sh"

if [ -z "${ZORV_ON_XVFB:-}" ]; then
    need xvfb-run xvfb
    need xauth xauth
    need xwininfo x11-utils
    need xprop x11-utils
    ZORV_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$@"
fi

program=$1
wmclass=$2
# Files are relative to the working folder: keep the program's out of the source tree.
work=$(mktemp -d)
cd "$work"
QT_QPA_PLATFORM=xcb "$program" 2>"$work/stderr" &
pid=$!
stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT

window=""
tries=0
while [ -z "$window" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
        cat "$work/stderr" >&2
        fail "$program ended without opening its window"
    fi
    tries=$((tries + 1))
    [ "$tries" -le 600 ] || fail "no window of $program appeared"
    window=$(xwininfo -root -tree | awk '/"Form1": \(/ { print $1; exit }')
    [ -n "$window" ] || sleep 0.1
done
class=$(xprop -id "$window" WM_CLASS)
echo "window $window: $class"
case "$class" in
*"\"$wmclass\""*) ;;
*) fail "the window's $class does not name \"$wmclass\"" ;;
esac
