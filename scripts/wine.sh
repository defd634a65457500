# Wine for the Windows scripts, sourced: start_wine FOLDER makes (once) a prefix of its own in
# FOLDER/wine and starts a virtual display of its own; both end when the script exits. The
# sourcing script sets $here to the top of the source tree.
# shellcheck shell=sh
start_wine() {
    export WINEPREFIX="$1/wine"
    # Quiet, no Mono or Gecko installer, and no menu entries or icons for this machine's own
    # desktop from the shortcuts an installer makes.
    export WINEDEBUG=-all
    # Wine names the files of Windows names in the locale's character set, and in the plain C
    # locale it cannot make one beyond ASCII, which Windows itself can.
    export LANG=C.UTF-8
    unset LC_ALL
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    wine=/usr/lib/wine/wine64
    wineserver=/usr/lib/wine/wineserver64
    [ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
    unset WAYLAND_DISPLAY
    . "$here/scripts/xvfb.sh"
    start_xvfb "$1" 1600x1200x24 || exit 1
    trap '"$wineserver" -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "== making the Wine prefix $WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        if ! timeout 300 "$wine" wineboot --init >"$1/wineboot.log" 2>&1; then
            cat "$1/wineboot.log" >&2
            echo "windows: Wine could not make its prefix" >&2
            exit 1
        fi
    fi
    # Wine draws the window frames itself: with no window manager on the virtual display,
    # waiting for one would cost seconds for every window shown or hidden.
    if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
        "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    fi
}
