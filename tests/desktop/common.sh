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
    appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the tree $root"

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

    # The software centre shows this as the newest release.
    grep -q "<release version=\"$version\"" "$metainfo" ||
        fail "$metainfo has no release $version (the version in CMakeLists.txt)"
}
