#!/bin/sh
# Runs a README command as a newcomer would: in a pristine Debian root (debootstrap minbase
# plus git) holding a clone of the commit checked out here, with ../shared beside it.
#   scripts/fresh-machine.sh RELEASE        ./test.sh in the root, with the build dependencies
#                                           of debian/control installed by apt-get build-dep
#                                           first: its desktop_deb builds the package there,
#                                           runs lintian, installs and starts it
#   scripts/fresh-machine.sh RELEASE deb    the package alone: apt-get build-dep ./, then the
#                                           test desktop_deb (build, lintian, blhc, rebuild,
#                                           install, autopkgtest)
#   scripts/fresh-machine.sh RELEASE run    ./run.sh in the root under Xvfb; checks that the
#                                           window appears
#   scripts/fresh-machine.sh RELEASE types  Release and Debug builds there with warnings as
#                                           errors, each with its tests (ctest)
#   scripts/fresh-machine.sh RELEASE windows  scripts/windows-tests.sh alone in the root
#   scripts/fresh-machine.sh RELEASE ci     CI itself in the root: CI=true bash .ci/run, which
#                                           runs ./test.sh and then the two pristine roots
#                                           inside it (about an hour on 2 cores)
# RELEASE is 12 or bookworm, 13 or trixie. Needs root (debootstrap, chroot, mount).
# Each command runs with only what a newcomer's minimal shell has: HOME, PATH and TERM, with no
# locale and no display (CI and ZORV_WERROR are passed on when set).
# The pristine root is kept as a tarball in $ZORV_FRESH_CACHE (default /var/cache/zorv-fresh),
# with the .deb files apt downloads, so later runs skip the downloads; the installed state
# is pristine on every run. ZORV_FRESH_CACHE=none makes and downloads everything afresh.
# ZORV_WERROR is passed on into the root.
# ZORV_FRESH_START_AFTER=FILE: in the test mode, the root is made and its packages installed
# at once, and ./test.sh starts once FILE exists (CI prepares its roots while it tests here).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
release=${1:-}
mode=${2:-test}
case $release in
12 | bookworm) suite=bookworm ;;
13 | trixie) suite=trixie ;;
*)
    echo "usage: $0 12|13|bookworm|trixie [test|deb|run|types|windows|ci]" >&2
    exit 2
    ;;
esac
case $mode in
test | deb | run | types | windows | ci) ;;
*)
    echo "usage: $0 RELEASE [test|deb|run|types|windows|ci]" >&2
    exit 2
    ;;
esac
if [ "$(id -u)" -ne 0 ]; then
    echo "fresh-machine: needs root (debootstrap, chroot and mount)" >&2
    exit 1
fi
. "$here/scripts/packages.sh"
sh "$here/scripts/deps.sh" $FRESH_MACHINE_PACKAGES

start=$(date +%s)
stamp() {
    echo "== fresh $suite: $* ($(($(date +%s) - start)) s)"
}

# The Debian mirror this machine's apt already uses (one-line or deb822 sources).
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources \
    2>/dev/null | sed -n -e 's/^deb \(\[[^]]*\] \)\{0,1\}\([a-z]*:\/\/[^ ]*\/debian\/\{0,1\}\) .*/\2/p' \
    -e 's/^URIs: *\([a-z]*:\/\/[^ ]*\/debian\/\{0,1\}\)$/\1/p' | head -n 1)
mirror=${mirror:-http://deb.debian.org/debian}

cache=${ZORV_FRESH_CACHE:-/var/cache/zorv-fresh}
[ "$cache" = none ] && cache=""
work=$(mktemp -d /var/tmp/zorv-fresh.XXXXXX)
root="$work/root"
mkdir -p "$root"

# Mount points under the root, innermost last; unmounted in reverse order.
mounted=""
mnt() {
    target=$1
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounted="$target
$mounted"
    # Nothing mounted below it may reach the host's own mounts.
    mount --make-private "$target"
}

cleanup() {
    status=$?
    set +e
    # Processes left inside the root (Xvfb, wineserver) are this run's own.
    for p in /proc/[0-9]*; do
        if [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ]; then
            kill -9 "${p#/proc/}" 2>/dev/null
        fi
    done
    sleep 1
    echo "$mounted" | while IFS= read -r m; do
        [ -n "$m" ] && { umount "$m" 2>/dev/null || umount -l "$m"; }
    done
    # Never delete through a mount still in place (the host's /dev or the cache).
    if grep -q " $work/" /proc/self/mountinfo; then
        echo "fresh-machine: mounts under $work remain; left it in place" >&2
    else
        rm -rf --one-file-system "$work"
    fi
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

tarball=""
debs="$work/debs"
if [ -n "$cache" ]; then
    mkdir -p "$cache"
    tarball="$cache/$suite-minbase.tar"
    debs="$cache/debs-$suite"
fi
mkdir -p "$debs"
if [ -n "$tarball" ] && [ -f "$tarball" ]; then
    tar -C "$root" --numeric-owner -xpf "$tarball"
    stamp "pristine root unpacked from $tarball"
else
    debootstrap --variant=minbase --include=git --cache-dir="$debs" "$suite" "$root" "$mirror" \
        >"$work/debootstrap.log" 2>&1 || {
        tail -n 30 "$work/debootstrap.log" >&2
        echo "fresh-machine: debootstrap $suite from $mirror failed" >&2
        exit 1
    }
    # debootstrap leaves its packages in the root's apt cache too; the tarball needs none.
    rm -f "$root"/var/cache/apt/archives/*.deb
    if [ -n "$tarball" ]; then
        # A run of the same release beside this one may be writing the cache too.
        part=$(mktemp "$tarball.XXXXXX")
        tar -C "$root" --numeric-owner -cpf "$part" . && mv "$part" "$tarball"
    fi
    stamp "pristine root made by debootstrap from $mirror"
fi

# The commit under test, as a newcomer's clone, with the shared folder beside it.
commit=$(git -C "$here" rev-parse HEAD)
git clone -q --no-hardlinks "$here" "$root/work/zorv"
git -C "$root/work/zorv" checkout -q "$commit"
if [ -d "$here/../shared" ]; then
    mkdir -p "$root/work/shared"
    cp -a "$here/../shared/." "$root/work/shared/"
fi

# The root a mount point of its own, as / is on a machine: tests that make their mounts
# private in a namespace of their own need that.
mnt "$root" --bind "$root"
mnt "$root/proc" -t proc proc
mnt "$root/sys" -t sysfs sysfs
mnt "$root/dev" --bind /dev
mnt "$root/dev/pts" --bind /dev/pts
mnt "$root/dev/shm" -t tmpfs -o mode=1777 tmpfs
mnt "$root/var/cache/apt/archives" --bind "$debs"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# The root is thrown away afterwards: dpkg need not sync every file it unpacks.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/zorv-fresh-unsafe-io"
stamp "clone of $commit in /work/zorv; chroot ready"

# A newcomer's minimal shell: no locale variables, no display.
inside() {
    chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        ${CI:+CI="$CI"} ${ZORV_WERROR:+ZORV_WERROR="$ZORV_WERROR"} "$@" </dev/null
}
# The command itself runs without a network of its own: the X servers the tests start are
# then apart from this machine's (abstract sockets belong to the network namespace), and
# nothing can be downloaded. The packages come first, with the lists the command installs.
# The 32-bit tests' virtual machine is left to the run on the host: its image needs the
# network, and a machine in each root would add a quarter of an hour to CI.
offline() {
    unshare --net chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        ZORV_SKIP_VM="a pristine root leaves the virtual machine to CI's run on the host" \
        ${CI:+CI="$CI"} ${ZORV_WERROR:+ZORV_WERROR="$ZORV_WERROR"} "$@" </dev/null
}
packages() {
    inside sh -c "cd /work/zorv && . scripts/packages.sh && sh scripts/deps.sh $*"
    stamp "packages installed: $*"
}

if [ "$mode" = test ]; then
    packages '$TEST_PACKAGES $WINDOWS_PACKAGES'
    # As a packager would, from debian/control's Build-Depends. The lists above hold them
    # already; this proves that they resolve on this release.
    inside sh -c 'cd /work/zorv && DEBIAN_FRONTEND=noninteractive apt-get build-dep -y ./'
    stamp "build dependencies of debian/control installed"
    if [ -n "${ZORV_FRESH_START_AFTER:-}" ]; then
        waited=0
        until [ -e "$ZORV_FRESH_START_AFTER" ]; do
            # A caller that died without making it must not leave this waiting for ever.
            if [ "$waited" -ge 10800 ]; then
                echo "fresh-machine: $ZORV_FRESH_START_AFTER did not appear in 3 hours" >&2
                exit 1
            fi
            sleep 5
            waited=$((waited + 5))
        done
        stamp "$ZORV_FRESH_START_AFTER is there"
    fi
    status=0
    offline sh -c 'cd /work/zorv && ./test.sh' || status=$?
    stamp "./test.sh finished with status $status"
    exit $status
fi

if [ "$mode" = deb ]; then
    # What desktop_deb needs beside the build dependencies: the package checks (lintian,
    # blhc, hardening-check, autopkgtest), the package's dependency the build lacks (it
    # installs offline), and a display with what the as-installed tests click and type with.
    # The tests are configured only: the package build compiles its own.
    packages '$PACKAGE_CHECK_PACKAGES hicolor-icon-theme desktop-file-utils appstream xvfb xauth x11-utils xdotool xclip'
    inside sh -c 'cd /work/zorv && DEBIAN_FRONTEND=noninteractive apt-get build-dep -y ./'
    stamp "build dependencies of debian/control installed"
    status=0
    offline sh -c '
        set -e
        cd /work/zorv
        cmake -S . -B build -DZORV_BUILD_BENCHMARKS=OFF >/dev/null
        ctest --test-dir build -R "^desktop_deb\$" -V >build/desktop_deb.log 2>&1 ||
            { cat build/desktop_deb.log; exit 1; }
        cat build/desktop_deb.log
        # A skip is no proof here.
        ! grep -q "\*\*\*Skipped" build/desktop_deb.log' || status=$?
    stamp "desktop_deb finished with status $status"
    exit $status
fi

if [ "$mode" = windows ]; then
    packages '$WINDOWS_PACKAGES'
    status=0
    offline sh -c 'cd /work/zorv && sh scripts/windows-tests.sh' || status=$?
    stamp "scripts/windows-tests.sh finished with status $status"
    exit $status
fi

if [ "$mode" = ci ]; then
    # CI makes pristine roots of its own inside this one, so it needs the network.
    status=0
    inside sh -c 'cd /work/zorv && bash .ci/run' || status=$?
    stamp ".ci/run finished with status $status"
    exit $status
fi

if [ "$mode" = types ]; then
    packages '$TEST_PACKAGES'
    status=0
    offline sh -c '
        set -e
        cd /work/zorv
        for type in Release Debug; do
            echo "== $type"
            cmake -S . -B build-$type -DCMAKE_BUILD_TYPE=$type -DZORV_WERROR=ON >/dev/null
            cmake --build build-$type -j"$(nproc)"
            (cd build-$type && ctest -j"$(nproc)" --output-on-failure >ctest.out 2>&1) ||
                { tail -n 60 build-$type/ctest.out; exit 1; }
            tail -n 12 build-$type/ctest.out
        done' || status=$?
    stamp "Release and Debug builds finished with status $status"
    exit $status
fi

# run: ./run.sh must build the program and start it; it stays up for a while under Xvfb
# and its window must appear.
packages '$BUILD_PACKAGES xvfb xauth x11-utils'
status=0
offline sh -c '
    cd /work/zorv
    xvfb-run -a -s "-screen 0 1280x1024x24" sh -c "
        ./run.sh >/tmp/run.log 2>&1 &
        pid=\$!
        i=0
        while [ \$i -lt 1800 ]; do
            if xwininfo -root -tree 2>/dev/null | grep -qi zorv; then
                sleep 3
                kill -0 \$pid 2>/dev/null || { echo \"the program ended early\"; exit 1; }
                xwininfo -root -tree | grep -i zorv
                kill \$pid
                exit 0
            fi
            kill -0 \$pid 2>/dev/null || { cat /tmp/run.log; echo \"run.sh ended without a window\"; exit 1; }
            sleep 1
            i=\$((i + 1))
        done
        cat /tmp/run.log
        echo \"no window within 1800 s\"
        exit 1
    "' || status=$?
stamp "./run.sh check finished with status $status"
exit $status
