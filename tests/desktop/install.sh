#!/bin/sh
# cmake --install into a DESTDIR with a prefix of its own, then checks the installed tree and
# starts the installed program. Usage: install.sh CMAKE BUILD_DIR WORK_DIR VERSION
set -eu
here=$(dirname "$0")
. "$here/common.sh"
need desktop-file-validate desktop-file-utils
need appstreamcli appstream

cmake=$1
build=$2
work=$3
version=$4
prefix=/opt/zorv-test
fresh_dir "$work"
DESTDIR="$work/root" "$cmake" --install "$build" --prefix "$prefix" ||
    fail "cmake --install failed"
root=$work/root$prefix
check_installed_tree "$root" "$version"
[ -f "$root/share/doc/zorv/LICENSE" ] || fail "the licence is not installed"
sh "$here/window_opens.sh" "$root/bin/zorv" \
    "$(desktop_key StartupWMClass "$root/share/applications/zorv.desktop")"
