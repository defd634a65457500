# A virtual X display for scripts and tests, sourced: start_xvfb FOLDER SCREEN starts Xvfb
# with a screen of SCREEN (e.g. 1280x1024x24), its log and display number in FOLDER, exports
# DISPLAY and leaves the server's pid in $xvfb. The server picks a free display number itself
# (-displayfd), so runs side by side never race for one, and DISPLAY is set only once it
# accepts connections.
# shellcheck shell=sh
start_xvfb() {
    rm -f "$1/xvfb.display"
    Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp 3>"$1/xvfb.display" >"$1/xvfb.log" 2>&1 &
    xvfb=$!
    xvfb_tries=0
    until [ -s "$1/xvfb.display" ]; do
        if ! kill -0 "$xvfb" 2>/dev/null || [ "$xvfb_tries" -ge 300 ]; then
            cat "$1/xvfb.log" >&2
            echo "Xvfb did not start (log above)" >&2
            return 1
        fi
        sleep 0.1
        xvfb_tries=$((xvfb_tries + 1))
    done
    DISPLAY=":$(head -n 1 "$1/xvfb.display")"
    export DISPLAY
}
