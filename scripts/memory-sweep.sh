#!/bin/sh
# Load under address-space limits, tried from outside: starts ZORV in a folder holding REGISTER
# as zorv.txt, under `ulimit -v` at each limit, on its own Xvfb; clicks Nacitaj and prints one
# row per limit: loaded (idle, no box), refused (the error box, OK pressed, program still
# running) or the signal it died of. With CORES=1 a crash leaves its core and a gdb stack in
# the work folder. Run by hand; it is not part of the tests.
#   scripts/memory-sweep.sh build/zorv zorv.txt [limits in KB...]
# Without limits: 1.5 GB to 4 GB in steps of 100 MB. PEAK=1 instead runs once without a limit
# under /usr/bin/time -v and prints the peak resident size.
set -u
zorv=$(realpath "$1")
register=$(realpath "$2")
shift 2
if [ $# -eq 0 ]; then
    set -- $(seq 1500000 100000 4000000)
fi
work=$(mktemp -d)
ln -s "$register" "$work/zorv.txt"
. "$(dirname "$0")/xvfb.sh"
start_xvfb "$work" 1280x1024x24 || exit 1
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

cpu() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }

# Runs one Load; prints what became of it.
try() {
    limit=$1
    rm -f "$work"/core*
    (
        cd "$work" || exit 1
        [ "${CORES:-0}" = 1 ] && ulimit -c unlimited
        [ "$limit" != none ] && ulimit -v "$limit"
        if [ "${PEAK:-0}" = 1 ]; then
            exec /usr/bin/time -v -o "$work/time.txt" "$zorv"
        fi
        exec "$zorv"
    ) >"$work/out.txt" 2>&1 &
    pid=$!
    # The window, then a click on Nacitaj (its middle, in the window's own coordinates).
    win=
    for _ in $(seq 100); do
        win=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1)
        [ -n "$win" ] && break
        sleep 0.1
    done
    if [ -z "$win" ]; then
        echo "no window"
        kill "$pid" 2>/dev/null
        wait "$pid"
        return
    fi
    # The program itself, which under PEAK=1 is a child of time.
    app=$(xdotool getwindowpid "$win")
    sleep 0.5
    xdotool mousemove --window "$win" 158 468 click 1
    idle=0
    last=$(cpu "$app")
    outcome=
    while [ -z "$outcome" ]; do
        sleep 0.5
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            status=$?
            outcome="died, status $status"
            if [ "${CORES:-0}" = 1 ] && ls "$work"/core* >/dev/null 2>&1; then
                core=$(ls "$work"/core* | head -n 1)
                gdb -batch -ex bt "$zorv" "$core" 2>/dev/null | grep '^#' | head -n 25 \
                    >"$work/stack-$limit.txt"
                cp "$work/stack-$limit.txt" "${STACKS:-/tmp}/stack-$limit.txt"
            fi
            break
        fi
        box=$(xdotool search --onlyvisible --name "^$(basename "$zorv")\$" 2>/dev/null | head -n 1)
        if [ -n "$box" ]; then
            [ -n "${SHOTS:-}" ] && import -window root "$SHOTS/box-$limit.png"
            sleep 0.3
            xdotool key --window "$box" Return 2>/dev/null
            sleep 1
            if kill -0 "$pid" 2>/dev/null; then outcome="refused, goes on"; else outcome="box, then died"; fi
            break
        fi
        now=$(cpu "$app")
        if [ "$now" = "$last" ]; then idle=$((idle + 1)); else idle=0; fi
        last=$now
        [ "$idle" -ge 4 ] && outcome=loaded
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$app"
        wait "$pid" 2>/dev/null
    fi
    echo "$outcome"
}

if [ "${PEAK:-0}" = 1 ]; then
    echo "$(try none): $(grep 'Maximum resident' "$work/time.txt")"
    exit 0
fi
for limit in "$@"; do
    printf '%s\t%s\n' "$limit" "$(try "$limit")"
done
