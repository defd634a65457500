#!/bin/sh
# The 32-bit Windows programs tested as they are: builds the i686 zorv.exe and its tests with
# MinGW-w64, makes the 32-bit installer, and runs the tests (the window at 96 and 144 DPI) and
# the installer's install, start and uninstall under 32-bit Wine in a virtual machine
# (scripts/vm.sh: this machine's kernel may run no 32-bit code). Its image is made once from
# Debian's packages and kept outside the clone (/var/cache/zorv-vm). Prints
# "windows-i686: N passed, N failed, N skipped".
# Where qemu cannot run, or ZORV_SKIP_VM gives a reason not to, it says so in that one line
# and counts one skip.
# shellcheck disable=SC1091,SC2086,SC2154
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/packages.sh"
. "$here/scripts/gtest-tally.sh"
start=$(date +%s)

skip() {
    echo "windows-i686: 0 passed, 0 failed, 1 skipped: $*"
    exit 0
}
[ -z "${ZORV_SKIP_VM:-}" ] || skip "$ZORV_SKIP_VM"
sh "$here/scripts/deps.sh" $WINDOWS_PACKAGES
sh "$here/scripts/deps.sh" $VM_PACKAGES || skip "qemu could not be installed"
# qemu starts and ends without a machine: a host where it cannot run at all says so here.
if ! probe=$(printf '%s\n' '{"execute":"qmp_capabilities"}' '{"execute":"quit"}' |
    timeout 60 qemu-system-x86_64 -M none -accel tcg -nodefaults -display none -qmp stdio 2>&1); then
    skip "qemu cannot run here ($(printf '%s\n' "$probe" | grep -v '^{' | head -n 1))"
fi

build="$here/build-windows-i686-tests"
echo "== 32-bit: zorv.exe and its tests (build-windows-i686-tests)"
(cd "$here" && cmake --preset windows-i686 -B "$build" -DZORV_BUILD_TESTS=ON \
    -DZORV_GTEST_SOURCE=/usr/src/googletest "-DZORV_WERROR=${ZORV_WERROR:-OFF}" >/dev/null)
cmake --build "$build" -j"$(nproc)" --target zorv core_tests files_tests win32_window_tests

. "$here/scripts/vm.sh"
if [ ! -f "$vm_dir/ready" ] && [ "$(id -u)" -ne 0 ]; then
    skip "the virtual machine's image is made as root (debootstrap, chroot), and $vm_dir is missing"
fi
vm_image

# What the machine reads: the programs (copied to its own disk before they run), the
# installer, this script's helpers; what it writes goes to out/.
share="$build/vm"
rm -rf "$share"
mkdir -p "$share/programs/tests" "$share/out"
cp "$build/zorv.exe" "$share/programs/"
for test in core_tests files_tests win32_window_tests; do
    cp "$build/tests/$test.exe" "$share/programs/tests/"
done
# The look-up test's own DLL, which a search of the program's folder would find.
cp "$build/tests/zorv_planted.dll" "$share/programs/tests/"
cp "$here/scripts/windows-i686-guest.sh" "$share/run.sh"
cp "$here/scripts/xvfb.sh" "$here/scripts/msi.sh" "$share/"

# The runs side by side in the machine: the window's tests, the longest, at each DPI in
# $shards parts (GoogleTest's sharding).
shards=4
runs="core_tests files_tests"
for dpi in 96 144; do
    shard=0
    while [ "$shard" -lt "$shards" ]; do
        runs="$runs win32_window_tests@$dpi.$shard"
        shard=$((shard + 1))
    done
done
echo "$shards $runs" >"$share/runs"

passed=0
failed=0
skipped=0
. "$here/scripts/msi.sh"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
echo "$version" >"$share/version"
mkdir -p "$build/msi"
cp "$build/zorv.exe" "$here/README.md" "$here/LICENSE" "$build/msi/"
if ! make_msi x86 "$version" "$build/msi" "$share/programs/zorv-$version-win32.msi" \
    2>"$share/wixl.log"; then
    cat "$share/wixl.log" >&2
    echo "windows-i686: wixl could not make the installer" >&2
    failed=$((failed + 1))
fi

echo "== The 32-bit tests under 32-bit Wine in the virtual machine"
t=$(date +%s)
booted=0
vm_boot "$share" || booted=$?
echo "== the machine ran $(($(date +%s) - t)) s under ${vm_accel:-nothing}"
cat "$share/guest.log" 2>/dev/null || true
if [ "$booted" -ne 0 ]; then
    failed=$((failed + 1))
fi

for run in $runs; do
    log="$share/out/$run.log"
    xml="$share/out/$run.xml"
    echo "== $run.exe under 32-bit Wine"
    tr -d '\r' <"$log.raw" >"$log" 2>/dev/null || true
    status=$(cat "$share/out/$run.status" 2>/dev/null || echo none)
    gtest_tally windows-i686 "$run" "$log" "$xml" "$status"
done

echo "== The 32-bit installer under 32-bit Wine"
cat "$share/out/msi.log" 2>/dev/null || true
if read -r p f <"$share/out/msi.tally" 2>/dev/null; then
    passed=$((passed + p))
    failed=$((failed + f))
else
    echo "windows-i686: the installer's checks did not finish" >&2
    failed=$((failed + 1))
fi

echo "== windows-i686 done ($(($(date +%s) - start)) s)"
echo "windows-i686: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
