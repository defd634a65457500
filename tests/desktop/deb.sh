#!/bin/sh
# Builds the Debian package with CPack and checks its fields and contents; the program in it
# has to start. Usage: deb.sh CPACK BUILD_DIR WORK_DIR VERSION
set -eu
here=$(dirname "$0")
. "$here/common.sh"
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need desktop-file-validate desktop-file-utils
need appstreamcli appstream

cpack=$1
build=$2
work=$3
version=$4
fresh_dir "$work"
(cd "$build" && "$cpack" -G DEB -B "$work") || fail "cpack -G DEB failed"
set -- "$work"/zorv_"$version"_*.deb
[ -f "$1" ] || fail "no zorv_${version}_<arch>.deb in $work"
deb=$1
dpkg-deb --info "$deb"

# From dpkg-shlibdeps: the Qt and C++ libraries the binary links.
depends=$(dpkg-deb --field "$deb" Depends)
# Debian 13 renamed some libraries with a t64 suffix (64-bit time).
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
    case ", $depends," in
    *", $lib "* | *", $lib,"* | *", ${lib}t64 "* | *", ${lib}t64,"*) ;;
    *) fail "Depends lacks $lib: $depends" ;;
    esac
done
[ -n "$(dpkg-deb --field "$deb" Maintainer)" ] || fail "no Maintainer"

dpkg-deb -x "$deb" "$work/root"
check_installed_tree "$work/root/usr" "$version"
# Stripped, and no search path of its own: the libraries are the system's.
if command -v readelf >/dev/null 2>&1; then
    if readelf -d "$work/root/usr/bin/zorv" | grep -Eq 'RPATH|RUNPATH'; then
        fail "the packaged program carries a library search path"
    fi
    if readelf -S "$work/root/usr/bin/zorv" | grep -q '\.debug_info'; then
        fail "the packaged program is not stripped"
    fi
fi
sh "$here/window_opens.sh" "$work/root/usr/bin/zorv" \
    "$(desktop_key StartupWMClass "$work/root/usr/share/applications/zorv.desktop")"
