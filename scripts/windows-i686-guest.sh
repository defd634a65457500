# Runs inside the virtual machine as root (scripts/vm.sh boots it, windows-i686-tests.sh puts
# this in the share as run.sh): each 32-bit test program under 32-bit Wine, and the 32-bit
# installer's install, start and uninstall, side by side, each in a copy of the machine's Wine
# prefix with a virtual display of its own. The results go to /share/out for the host to count.
# shellcheck shell=sh disable=SC1091,SC2034,SC2086,SC2154
set -u
out=/share/out
mkdir -p "$out"
# Programs started from the 9p share crash at start (its pages change under them): they run
# from the machine's own disk.
work=/root/run
rm -rf "$work"
mkdir -p "$work"
cp -r /share/programs/. "$work/"
export WINEDEBUG=-all WINEARCH=win32
# Wine names the files of Windows names in the locale's character set: in the machine's plain
# C locale a name beyond ASCII cannot be made at all. Windows itself names files in UTF-16.
export LANG=C.UTF-8
unset LC_ALL
# The timed rows' limits stretched (timeScale() in the window's tests): under software
# emulation the same work takes five to ten times as long as on the host, and as many times
# more again as there are runs side by side for each processor.
read -r shards runs </share/runs
set -- $runs
per=$((($# + 1 + $(nproc) - 1) / $(nproc)))
case $(cat /share/accel 2>/dev/null) in
kvm) ZORV_TIME_SCALE=$((2 * per)) ;;
*) ZORV_TIME_SCALE=$((10 * per)) ;;
esac
export ZORV_TIME_SCALE
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine
wineserver=/usr/lib/wine/wineserver32
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
. /share/xvfb.sh
. /share/msi.sh
echo "guest: the time scale $ZORV_TIME_SCALE, $(nproc) processors, $(free -m | awk '/^Mem:/ { print $2 }') MB, $(uname -r)," \
    "the prefix $(du -sm /root/wine | cut -f 1) MB, $(df -m /root | awk 'NR == 2 { print $4 }') MB free"

# RUN: a prefix and a display of its own; `wine` then runs in it.
session() {
    export WINEPREFIX="/root/prefix-$1"
    rm -rf "$WINEPREFIX"
    # The DLLs, most of a prefix, are shared as hard links (nothing writes them after the
    # prefix is made); the registry and the rest are copies of their own.
    mkdir -p "$WINEPREFIX"
    (cd /root/wine && tar --exclude=./drive_c/windows/system32 -cf - .) |
        (cd "$WINEPREFIX" && tar -xf -)
    cp -al /root/wine/drive_c/windows/system32 "$WINEPREFIX/drive_c/windows/"
    mkdir -p "$work/$1.x"
    start_xvfb "$work/$1.x" 1600x1200x24 || return 1
    trap '"$wineserver" -k 2>/dev/null; kill "$xvfb" 2>/dev/null' EXIT
}

# RUN: a test program, as PROGRAM[@DPI][.SHARD]: at that DPI, and only GoogleTest's shard
# SHARD of $shards (the window's tests are split to run side by side).
run_test() {
    test=${1%%[@.]*}
    session "$1" || { echo 1 >"$out/$1.status"; return; }
    case $1 in
    *@*)
        dpi=${1#*@}
        "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${dpi%.*}" \
            /f >/dev/null 2>&1
        "$wineserver" -w
        ;;
    esac
    case $1 in
    *.*)
        export GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="${1##*.}"
        ;;
    esac
    t=$(date +%s)
    status=0
    # GoogleTest writes its XML beside the program (a Unix path is no Windows one).
    (cd "$work" && timeout 1800 "$wine" "tests/$test.exe" --gtest_output="xml:$1.xml") \
        >"$out/$1.log.raw" 2>&1 || status=$?
    cp "$work/$1.xml" "$out/" 2>/dev/null || true
    echo "$status" >"$out/$1.status"
    echo "guest: $1 ended with $status in $(($(date +%s) - t)) s"
}

run_msi() {
    session msi || { echo "0 1" >"$out/msi.tally"; return; }
    t=$(date +%s)
    passed=0
    failed=0
    # Under emulation the installed program takes seconds more to show its window.
    msi_wait=30
    version=$(cat /share/version)
    test_msi "$work/zorv-$version-win32.msi" "$version" >"$out/msi.log" 2>&1
    echo "$passed $failed" >"$out/msi.tally"
    echo "guest: the installer's checks: $passed passed, $failed failed in $(($(date +%s) - t)) s"
}

for run in $runs; do
    (run_test "$run") &
done
# On two processors, the installed zorv.exe started among ten test programs did not end after
# its close (seen once, with no limit on the wait): there the installer comes after them.
if [ "$(nproc)" -ge 4 ]; then
    (run_msi) &
    wait
else
    wait
    (run_msi)
fi
echo "guest: done"
