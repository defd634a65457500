# Helpers shared by the desktop tests; sourced.
# shellcheck shell=sh

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# ctest reports exit code 77 as skipped; the reason goes to the log.
need() {
    command -v "$1" >/dev/null 2>&1 && return 0
    echo "SKIP: $1 is not installed (Debian package $2; scripts/packages.sh lists it)" >&2
    exit 77
}

# A fresh, empty folder for one test's files.
fresh_dir() {
    rm -rf "$1"
    mkdir -p "$1"
}

# Value of KEY in the [Desktop Entry] group of a desktop file.
desktop_key() {
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$2" | head -n 1
}

# Width and height of a PNG, from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%dx%d\n", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

# appstreamcli validate-tree on ROOT. AppStream 1.0 (Debian 13) warns that there is no
# homepage; the project has none, and one made up would be worse: that warning alone is let
# through, every other warning or error fails.
validate_tree() {
    status=0
    out=$(appstreamcli validate-tree --no-net "$1" 2>&1) || status=$?
    printf '%s\n' "$out"
    [ "$status" -ne 0 ] || return 0
    findings=$(printf '%s\n' "$out" | grep -E '^ *[EW]: ' || true)
    homepage=$(printf '%s\n' "$findings" | grep -cE '^ *W: [^ ]+: url-homepage-missing$' || true)
    others=$(printf '%s\n' "$findings" | grep -E '^ *[EW]: ' | grep -cvE ': url-homepage-missing$' || true)
    if [ "$others" -ne 0 ] || [ "$homepage" -eq 0 ] ||
        ! printf '%s\n' "$out" | grep -qE "Validation failed: warnings: $homepage(,|$)"; then
        fail "appstreamcli rejects the tree $1"
    fi
}

# Checks an installed tree: ROOT is DESTDIR plus prefix, VERSION the project's version.
check_installed_tree() {
    root=$1
    version=$2
    desktop=$root/share/applications/zorv.desktop
    metainfo=$root/share/metainfo/io.github.zorv.metainfo.xml
    [ -x "$root/bin/zorv" ] || fail "no program at $root/bin/zorv"
    [ -f "$desktop" ] || fail "no desktop entry at $desktop"
    [ -f "$metainfo" ] || fail "no AppStream metadata at $metainfo"

    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
    # Also finds the launcher the metadata names.
    validate_tree "$root"

    # The launcher has to find what it names.
    exec_name=$(desktop_key Exec "$desktop" | cut -d' ' -f1)
    [ -x "$root/bin/$exec_name" ] || fail "Exec=$exec_name is not the installed program"
    icon=$(desktop_key Icon "$desktop")
    svg=$root/share/icons/hicolor/scalable/apps/$icon.svg
    png=$root/share/icons/hicolor/256x256/apps/$icon.png
    [ -f "$svg" ] || fail "Icon=$icon has no scalable icon ($svg)"
    [ -f "$png" ] || fail "Icon=$icon has no 256x256 icon ($png)"
    [ "$(png_size "$png")" = 256x256 ] || fail "$png is $(png_size "$png"), not 256x256"
    [ "$(desktop_key Terminal "$desktop")" = false ] || fail "the launcher would open a terminal"

    # The manual page, as cmake --install leaves it or compressed as in the package.
    man=$root/share/man/man1/zorv.1
    if [ -f "$man.gz" ]; then
        th=$(gzip -dc "$man.gz" | sed -n 1p)
    else
        [ -f "$man" ] || fail "no manual page at $man"
        th=$(sed -n 1p "$man")
    fi
    case $th in
    ".TH ZORV 1 "*"\"zorv $version\""*) ;;
    *) fail "the manual page's heading is not of zorv $version: $th" ;;
    esac

    # The software centre shows this as the newest release.
    grep -q "<release version=\"$version\"" "$metainfo" ||
        fail "$metainfo has no release $version (the version in CMakeLists.txt)"
}

# A folder $work and a virtual display of the test's own, and a runtime folder as a desktop
# session has (Qt warns without one); the program the test starts into $pid, the display and
# the folder all go when the test ends. Needs scripts/xvfb.sh sourced.
desktop_session() {
    work=$(mktemp -d)
    pid=""
    xvfb=""
    trap end_desktop_session EXIT
    start_xvfb "$work" 1280x1024x24 || fail "no virtual display"
    mkdir -m 700 "$work/runtime"
}
end_desktop_session() {
    [ -z "$pid" ] || { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}

# Waits for the window of the program started as $pid and sets $window to its id; the
# program's stderr is in $work/stderr.
wait_for_window() {
    window=""
    tries=0
    while [ -z "$window" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            cat "$work/stderr" >&2
            fail "$1 ended without opening its window"
        fi
        tries=$((tries + 1))
        [ "$tries" -le 600 ] || fail "no window of $1 appeared"
        window=$(xwininfo -root -tree | awk '/"Form1": \(/ { print $1; exit }')
        # The window is named before it is mapped; input and focus need it on the screen.
        if [ -n "$window" ] && ! xwininfo -id "$window" | grep -q 'Map State: IsViewable'; then
            window=""
        fi
        [ -n "$window" ] || sleep 0.1
    done
}
