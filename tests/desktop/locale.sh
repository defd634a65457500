#!/bin/sh
# Starts PROGRAM as a minimal shell would, with no locale or a non-UTF-8 one, on a virtual X
# display, and uses it with real clicks and keys: a name with letters beyond ASCII is added,
# saved, loaded and exported. The files must hold the name's UTF-8 bytes exactly, and the
# program must say nothing on stderr. Usage: locale.sh PROGRAM
set -eu
. "$(dirname "$0")/common.sh"
. "$(cd "$(dirname "$0")/../../scripts" && pwd)/xvfb.sh"
need Xvfb xvfb
need xwininfo x11-utils
need xdotool xdotool
need xclip xclip

program=$1
desktop_session

crlf() {
    printf '%s\r\n' "$@"
}
# Waits until FILE holds exactly the bytes of EXPECTED (a file), or fails naming WHAT. A
# machine busy with other builds can take seconds to write and flush a file: 30 s of patience.
wait_for() {
    i=0
    until cmp -s "$1" "$2"; do
        i=$((i + 1))
        if [ $i -gt 300 ]; then
            xwininfo -root -tree | grep -E '^ +0x' | head -n 20 >&2
            od -c "$1" | head -n 10 >&2 || true
            cat "$work/stderr" >&2
            fail "$row: $3: $1 does not hold the expected bytes"
        fi
        sleep 0.1
    done
}
# Puts TEXT on the clipboard and waits until it is there: xclip takes the clipboard from its
# background process, which a busy machine may not run before the paste.
clipboard() {
    printf '%s' "$1" | xclip -selection clipboard -i 2>/dev/null
    i=0
    until [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; do
        i=$((i + 1))
        [ $i -le 300 ] || fail "$row: the clipboard never held the name"
        sleep 0.1
    done
}
# A click at (X, Y) of the window, in the window's own coordinates: the middle of a control as
# designed.
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.3
}

typed="Ľubica Šťastná Юлия"
loaded="Žofia Ďurčová 日本"
crlf "$typed" 1994 muz false false false >"$work/saved.expected"
crlf "$loaded" 1990 zena true false true >"$work/loaded.txt"
printf '%s;1990;zena;true;false;true;\r\n' "$loaded" >"$work/exported.expected"

# Each row: the locale variables of the shell that starts the program.
for row in "no locale" "LANG=C" "LC_ALL=C" "LC_ALL=POSIX LANG=C.UTF-8" "LC_CTYPE=C LANG=C.UTF-8" \
    "LANG=C.UTF-8"; do
    folder="$work/run"
    fresh_dir "$folder"
    : >"$folder/zorv.txt"
    vars=""
    [ "$row" = "no locale" ] || vars=$row
    # shellcheck disable=SC2086
    (cd "$folder" && exec env -i HOME="$work" PATH="$PATH" TERM=dumb DISPLAY="$DISPLAY" \
        XDG_RUNTIME_DIR="$work/runtime" $vars "$program" 2>"$work/stderr") &
    pid=$!
    wait_for_window "$row: the program"
    # No window manager gives it the keyboard: until it has it, keys are lost.
    xdotool windowfocus --sync "$window"
    sleep 0.5

    # The name field, then Pridaj and Ulozit. The name goes in as a user pastes it: typing letters that are not on the keyboard's map
    # makes xdotool change the map for each one, and on a busy machine letters get lost.
    clipboard "$typed"
    click 160 43
    # The first key the program gets can go astray while it sets up its keyboard: a throwaway
    # one, taken back.
    xdotool type x
    sleep 0.3
    xdotool key BackSpace
    sleep 0.3
    xdotool key ctrl+v
    sleep 0.3
    click 157 404
    click 157 436
    wait_for "$folder/zorv.txt" "$work/saved.expected" "Add and Save"
    # A file written elsewhere, then Nacitaj and Export.
    cp "$work/loaded.txt" "$folder/zorv.txt"
    click 158 468
    click 158 500
    wait_for "$folder/zorv.csv" "$work/exported.expected" "Load and Export"
    cmp -s "$folder/zorv.txt" "$work/loaded.txt" || fail "$row: Load changed zorv.txt"

    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    if [ -s "$work/stderr" ]; then
        cat "$work/stderr" >&2
        fail "$row: the program wrote to stderr"
    fi
    echo "$row: quiet start; the name's bytes kept through Add, Save, Load and Export"
done
