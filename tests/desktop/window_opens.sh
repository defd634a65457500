#!/bin/sh
# Starts PROGRAM on a virtual X display, waits for its window and checks that its WM_CLASS is
# WMCLASS, which the launcher's StartupWMClass has to match for the desktop to tie the window
# to the launcher; that the window carries its icon; and that the program wrote nothing to
# stderr. Usage: window_opens.sh PROGRAM WMCLASS
set -eu
. "$(dirname "$0")/common.sh"
. "$(cd "$(dirname "$0")/../../scripts" && pwd)/xvfb.sh"

need Xvfb xvfb
need xwininfo x11-utils
need xprop x11-utils

program=$1
wmclass=$2
# Files are relative to the working folder: keep the program's out of the source tree.
work=$(mktemp -d)
cd "$work"
pid=""
xvfb=""
stop() {
    [ -z "$pid" ] || { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT
start_xvfb "$work" 1280x1024x24 || fail "no virtual display"
# A desktop session has a runtime folder; without one Qt warns about it.
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$program" 2>"$work/stderr" &
pid=$!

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
# Width, height, then the pixels (ARGB) of each size the window offers.
icon=$(xprop -id "$window" -f _NET_WM_ICON 32c _NET_WM_ICON)
case "$icon" in
*"= "[1-9]*) ;;
*) fail "the window has no icon: $icon" ;;
esac
echo "$icon" | cut -d, -f3- | tr ',' '\n' | grep -qv '^ *0$' || fail "the window's icon is blank"
# Whatever the program says is something going wrong: it must say nothing.
sleep 1
if [ -s "$work/stderr" ]; then
    cat "$work/stderr" >&2
    fail "$program wrote to stderr"
fi
