#!/bin/sh
# Builds the Debian package as the README says (dpkg-buildpackage -us -uc -b, its tests
# included) from a copy of the source tree, checks its fields and files, then runs what
# Debian's quality assurance runs on a package, each finding a failure: lintian on the source
# package and on the .deb and .changes at every level (pedantic, experimental), blhc --all on
# the build log, hardening-check on the program, a second build in the same tree (without
# its tests) that has to give the same .deb byte for byte. Then it installs the package with
# apt-get, finds the program and its manual page, removes it again, and runs the as-installed
# tests of debian/tests/control with autopkgtest on this machine (null), which installs the
# package once more; that is removed at the end.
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
need blhc blhc
need hardening-check devscripts
need autopkgtest autopkgtest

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
release=$(sed -n 's/^VERSION_ID="\{0,1\}\([0-9]*\).*/\1/p' /etc/os-release)
# Any output of lintian is a finding: its levels down to pedantic and experimental are shown,
# overrides (debian/*.lintian-overrides) are not. (As root lintian says on stderr that it
# would rather not be; that is no finding.) But one line: debian/control follows the Debian
# policy of today, which Debian 13's lintian knows and Debian 12's (policy 4.6.2) does not.
standards=$(sed -n 's/^Standards-Version: *//p' debian/control)
lint() {
    out=$1
    shift
    lintian -EIL +pedantic "$@" >"$out.all" || {
        cat "$out.all" >&2
        fail "lintian failed on $*"
    }
    if [ "$release" = 12 ]; then
        grep -vxF "W: zorv source: newer-standards-version $standards (current is 4.6.2)" \
            "$out.all" >"$out" || true
    else
        cp "$out.all" "$out"
    fi
    if [ -s "$out" ]; then
        cat "$out" >&2
        fail "lintian reports the above on $*"
    fi
    names=""
    for f in "$@"; do names="$names $(basename "$f")"; done
    if [ -s "$out.all" ]; then
        cat "$out.all"
        echo "lintian -EIL +pedantic: the line above alone on$names"
    else
        echo "lintian -EIL +pedantic: nothing to report on$names"
    fi
}

# The source package as Debian's archive gets it (3.0 native: the tree as a tarball).
dpkg-buildpackage -us -uc -S >"$work/source.log" 2>&1 || {
    tail -n 30 "$work/source.log" >&2
    fail "dpkg-buildpackage -S failed (the whole log: $work/source.log)"
}
lint "$work/lintian-source.out" "$work/zorv_${version}_source.changes"

dpkg-buildpackage -us -uc -b -j"$(nproc)" >"$work/build.log" 2>&1 || {
    tail -n 60 "$work/build.log" >&2
    fail "dpkg-buildpackage failed (the whole log: $work/build.log)"
}
grep -E '^[0-9]+% tests passed' "$work/build.log" || fail "the package build ran no tests"
# Every compile and link line carries the hardening flags dpkg-buildflags gives.
blhc --all "$work/build.log" >"$work/blhc.out" 2>&1 || {
    cat "$work/blhc.out" >&2
    fail "blhc --all reports the above on the build log ($work/build.log)"
}
if [ -s "$work/blhc.out" ]; then
    cat "$work/blhc.out" >&2
    fail "blhc --all reports the above on the build log ($work/build.log)"
fi
echo "blhc --all: nothing to report on the build log ($(grep -c '/usr/bin/c++ ' "$work/build.log") compile and link lines)"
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

lint "$work/lintian.out" "$changes" "$deb"

# Each protection hardening-check looks for, but two that no package can have here. The
# control-flow marking (x86: IBT and SHSTK) is kept by the linker only when every object it
# links carries it, and the C library's start files (Scrt1.o and the rest) of Debian 12 and 13
# carry none: it must be there when they do. Branch protection is ARM's (BTI and PAC).
# "unknown" (no stack clash probes found: no frame is large enough to need one) is no finding.
hardening-check "$work/root/usr/bin/zorv" >"$work/hardening.out" 2>&1 || true
cat "$work/hardening.out"
arch=$(dpkg --print-architecture)
unmendable=""
start=$(c++ -print-file-name=Scrt1.o)
case $arch in
amd64 | i386)
    if ! readelf -n "$start" | grep -q 'x86 feature: IBT, SHSTK'; then
        unmendable="Control flow integrity"
        echo "Control flow integrity: $start carries no control-flow marking"
    fi
    ;;
*) unmendable="Control flow integrity" ;;
esac
[ "$arch" = arm64 ] || unmendable="$unmendable|Branch Protection"
findings=$(grep -E ': no' "$work/hardening.out" | grep -vE "^ ($unmendable): no" || true)
[ -z "$findings" ] || fail "hardening-check: $findings"
grep -q '^ Position Independent Executable: yes' "$work/hardening.out" ||
    fail "hardening-check did not look at $work/root/usr/bin/zorv"

# Built again in the same tree (dpkg-buildpackage cleans it first), without running the
# tests: nocheck must not change the package, and nothing of the first build, of the time
# or of the order things are done in may reach it.
mkdir "$work/first"
cp "$work"/zorv*_"$version"_*.deb "$work/first/"
(cd "$work/zorv" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b -j"$(nproc)") \
    >"$work/build2.log" 2>&1 || {
    tail -n 60 "$work/build2.log" >&2
    fail "the second dpkg-buildpackage failed (the whole log: $work/build2.log)"
}
for f in "$work"/first/*.deb; do
    cmp "$f" "$work/$(basename "$f")" || fail "the second build's $(basename "$f") differs from the first's"
done
echo "second build: $(cd "$work/first" && ls | tr '\n' ' ')the same byte for byte"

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
apt_get remove zorv >"$work/remove.log" 2>&1 || {
    cat "$work/remove.log" >&2
    fail "apt-get remove zorv failed"
}
[ ! -e /usr/bin/zorv ] || fail "/usr/bin/zorv is still there after apt-get remove zorv"

# The as-installed tests (debian/tests/control) from the source package, on this machine:
# autopkgtest installs the .deb and the tests' dependencies (installed already: a test
# downloads nothing) and starts the installed program. -B: the .deb given is the package.
# Exit status 0 only when every test ran and passed (2 is a skip, 8 no tests at all).
status=0
$as_root autopkgtest -B "$deb" "$work/zorv_${version}.dsc" -o "$work/autopkgtest" \
    --summary-file="$work/autopkgtest.summary" -- null >"$work/autopkgtest.log" 2>&1 || status=$?
# Through sudo its output is root's: the next run has to be able to remove it.
[ -z "$as_root" ] ||
    $as_root chown -R "$(id -u):$(id -g)" "$work/autopkgtest" "$work/autopkgtest.summary" 2>/dev/null || true
if [ "$status" -ne 0 ]; then
    cat "$work/autopkgtest.log" >&2
    fail "autopkgtest ended with status $status (its output: $work/autopkgtest)"
fi
echo "autopkgtest:"
cat "$work/autopkgtest.summary"
apt_get remove zorv >"$work/remove.log" 2>&1 || {
    cat "$work/remove.log" >&2
    fail "apt-get remove zorv failed after autopkgtest"
}
removed=yes
