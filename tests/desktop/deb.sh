#!/bin/sh
# Builds the Debian package as the README says (dpkg-buildpackage -us -uc -b, its tests
# included) from a copy of the source tree, checks its fields and files, runs lintian on the
# .deb and the .changes, then installs it with apt-get, starts the installed program, finds
# its manual page and removes the package again.
# Usage: deb.sh SOURCE_DIR WORK_DIR VERSION
# Skipped (77) without the build dependencies (apt-get build-dep ./ installs them), and
# before the install when neither root nor sudo without a password is at hand, or when zorv
# is installed already (that one is left alone).
set -eu
here=$(dirname "$0")
. "$here/common.sh"
need dpkg-buildpackage dpkg-dev
need dh debhelper
need lintian lintian
need desktop-file-validate desktop-file-utils
need appstreamcli appstream

source=$1
work=$2
version=$3
fresh_dir "$work"

# The build writes into the tree and beside it: a copy of what git tracks or would track,
# without any build folder.
mkdir "$work/zorv"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        tar --null -T - --ignore-failed-read -cf -) | tar -C "$work/zorv" -xf -
else
    tar -C "$source" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$work/zorv" -xf -
fi
cd "$work/zorv"
[ "$(dpkg-parsechangelog -S Version)" = "$version" ] ||
    fail "debian/changelog is at $(dpkg-parsechangelog -S Version), the project at $version"
if ! dpkg-checkbuilddeps 2>"$work/builddeps"; then
    cat "$work/builddeps" >&2
    echo "SKIP: build dependencies missing; as root in the source folder: apt-get build-dep ./" >&2
    exit 77
fi
dpkg-buildpackage -us -uc -b -j"$(nproc)" >"$work/build.log" 2>&1 || {
    tail -n 60 "$work/build.log" >&2
    fail "dpkg-buildpackage failed (the whole log: $work/build.log)"
}
grep -E '^[0-9]+% tests passed' "$work/build.log" || fail "the package build ran no tests"
cd "$work"
set -- "$work"/zorv_"$version"_*.deb
[ -f "$1" ] || fail "no zorv_${version}_<arch>.deb in $work"
deb=$1
changes=$work/zorv_${version}_$(dpkg-deb --field "$deb" Architecture).changes
[ -f "$changes" ] || fail "no $changes"
dpkg-deb --info "$deb"

# From dpkg-shlibdeps: the Qt and C++ libraries the binary links.
depends=$(dpkg-deb --field "$deb" Depends)
# Debian 13 renamed some libraries with a t64 suffix (64-bit time).
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 hicolor-icon-theme; do
    case ", $depends," in
    *", $lib "* | *", $lib,"* | *", ${lib}t64 "* | *", ${lib}t64,"*) ;;
    *) fail "Depends lacks $lib: $depends" ;;
    esac
done
# Addresses the project does not own stay out of it.
for field in Maintainer Homepage; do
    case $(dpkg-deb --field "$deb" "$field") in
    *example.org* | *github.io*) fail "$field names a made-up address" ;;
    esac
done

dpkg-deb -x "$deb" "$work/root"
check_installed_tree "$work/root/usr" "$version"
doc=$work/root/usr/share/doc/zorv
for f in copyright changelog.gz README.md; do
    [ -f "$doc/$f" ] || fail "the package has no $doc/$f"
done
# Stripped, and no search path of its own: the libraries are the system's.
if command -v readelf >/dev/null 2>&1; then
    if readelf -d "$work/root/usr/bin/zorv" | grep -Eq 'RPATH|RUNPATH'; then
        fail "the packaged program carries a library search path"
    fi
    if readelf -S "$work/root/usr/bin/zorv" | grep -q '\.debug_info'; then
        fail "the packaged program is not stripped"
    fi
fi

# Errors and warnings, the default level, on both: none. (As root lintian says on stderr
# that it would rather not be; that is no finding.)
lintian "$changes" "$deb" >"$work/lintian.out" || {
    cat "$work/lintian.out" >&2
    fail "lintian failed"
}
if [ -s "$work/lintian.out" ]; then
    cat "$work/lintian.out" >&2
    fail "lintian reports the above"
fi
echo "lintian: nothing to report on $(basename "$changes") and $(basename "$deb")"

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root="sudo -n"
else
    echo "SKIP: installing the package needs root or sudo without a password" >&2
    exit 77
fi
# Runs of this test from other checkouts on the machine install the same package: one at a
# time from here to its removal.
if command -v flock >/dev/null 2>&1; then
    lock=/run/lock/zorv-desktop-deb.lock
    [ -d /run/lock ] && [ -w /run/lock ] || lock=/tmp/zorv-desktop-deb.lock
    exec 9>"$lock"
    flock -w 1200 9 || fail "another run of desktop_deb held its lock for 20 minutes"
fi
if dpkg-query -W -f='${Status}' zorv 2>/dev/null | grep -q "install ok installed"; then
    echo "SKIP: zorv is installed on this machine already; it is left as it is" >&2
    exit 77
fi
apt_get() {
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y "$@"
}
removed=""
remove_package() {
    [ -n "$removed" ] || apt_get remove zorv >/dev/null 2>&1 || true
}
trap remove_package EXIT
# Its dependencies are there once it is built. The recommended Qt plugins are not needed to
# start it, and a test downloads nothing; their names have to exist on this release, though.
for name in $(dpkg-deb --field "$deb" Recommends | tr -d ','); do
    apt-cache show "$name" >/dev/null 2>&1 || fail "Recommends names $name, which apt does not know"
done
apt_get install --no-install-recommends "$deb" >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    fail "apt-get install $deb failed"
}
[ "$(command -v zorv)" = /usr/bin/zorv ] || fail "zorv on PATH is $(command -v zorv), not /usr/bin/zorv"
if command -v man >/dev/null 2>&1; then
    man -P cat zorv 2>/dev/null | grep -q 'zorv.txt' || fail "man zorv does not show the manual page"
fi
sh "$here/window_opens.sh" /usr/bin/zorv \
    "$(desktop_key StartupWMClass /usr/share/applications/zorv.desktop)"
apt_get remove zorv >"$work/remove.log" 2>&1 || {
    cat "$work/remove.log" >&2
    fail "apt-get remove zorv failed"
}
removed=yes
[ ! -e /usr/bin/zorv ] || fail "/usr/bin/zorv is still there after apt-get remove zorv"
