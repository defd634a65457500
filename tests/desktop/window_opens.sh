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
desktop_session
cd "$work"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$program" 2>"$work/stderr" &
pid=$!
wait_for_window "$program"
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
