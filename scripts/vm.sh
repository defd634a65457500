# A virtual machine with 32-bit Wine, for the 32-bit Windows programs (this machine's kernel may
# run no 32-bit code); sourced by windows-i686-tests.sh, which sets $here.
#   vm_image        makes the machine's disk, kernel and initrd once, from Debian's packages
#                   alone (debootstrap, then apt-get in a chroot), and a 32-bit Wine prefix in
#                   it; sets $vm_dir. Kept in $ZORV_VM_CACHE (default /var/cache/zorv-vm),
#                   outside the clone, in a folder named by a hash of this file and the guest's
#                   package list: a change to either makes a new one and removes the old.
#   vm_boot SHARE   boots it on a copy-on-write layer (snapshot=on: the disk is never changed)
#                   with SHARE as a 9p share, runs SHARE/run.sh inside as root and powers off;
#                   SHARE/guest.status holds the script's exit status. KVM where it boots,
#                   qemu's software emulation otherwise.
# shellcheck shell=sh disable=SC2012,SC2016,SC2034,SC2086,SC2154
vm_cache=${ZORV_VM_CACHE:-/var/cache/zorv-vm}
# The guest is always Debian 12: the same Wine, whatever the host's release.
vm_suite=bookworm
# The key covers the recipe, everything above "# Booting" here, and the guest's packages.
vm_key=$({ sed '/^# Booting/q' "$here/scripts/vm.sh"; echo "$vm_suite $VM_GUEST_PACKAGES"; } |
    sha256sum | cut -c 1-16)
vm_dir="$vm_cache/$vm_suite-$vm_key"

# Runs inside the machine as its init: the mounts a program needs, the share, the script, and
# off (no init system: it would only add boot time).
vm_init='#!/bin/sh
PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export PATH
# The initrd leaves /proc, /sys and /dev mounted; a kernel booted without one does not.
mount -t proc proc /proc 2>/dev/null
mount -t sysfs sysfs /sys 2>/dev/null
mount -t devtmpfs devtmpfs /dev 2>/dev/null
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs tmpfs /dev/shm
mount -t tmpfs tmpfs /run
mount -t tmpfs tmpfs /tmp
hostname zorv-vm
modprobe 9pnet_virtio
modprobe 9p
mkdir -p /share
mount -t 9p -o trans=virtio,version=9p2000.L,msize=262144 share /share
date +%s >/share/booted
status=0
HOME=/root sh /share/run.sh >/share/guest.log 2>&1 </dev/null || status=$?
echo "$status" >/share/guest.status
sync
echo o >/proc/sysrq-trigger
sleep 60
'

vm_mirror() {
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources \
        2>/dev/null | sed -n \
        -e 's/^deb \(\[[^]]*\] \)\{0,1\}\([a-z]*:\/\/[^ ]*\/debian\/\{0,1\}\) .*/\2/p' \
        -e 's/^URIs: *\([a-z]*:\/\/[^ ]*\/debian\/\{0,1\}\)$/\1/p' | head -n 1
}

vm_image() {
    [ -f "$vm_dir/ready" ] && return 0
    mkdir -p "$vm_cache"
    # One maker at a time; a second run waits and then finds the image made.
    exec 8>"$vm_cache/lock"
    flock -w 3600 8 || { echo "windows-i686: the image's lock was held for an hour" >&2; return 1; }
    if [ -f "$vm_dir/ready" ]; then
        exec 8>&-
        return 0
    fi
    echo "== making the virtual machine's image in $vm_dir"
    vm_t=$(date +%s)
    for old in "$vm_cache/$vm_suite"-* "$vm_cache"/kvm-*; do
        if [ -e "$old" ] && [ "$old" != "$vm_dir" ]; then
            rm -rf --one-file-system "$old"
        fi
    done
    rm -rf --one-file-system "$vm_dir"
    mkdir -p "$vm_dir" "$vm_cache/debs"
    vm_root=$(mktemp -d /var/tmp/zorv-vm-root.XXXXXX)
    vm_mounts=""
    vm_status=0
    vm_build_root && vm_build_disk || vm_status=$?
    vm_unmount
    if grep -q " $vm_root/" /proc/self/mountinfo; then
        echo "windows-i686: mounts under $vm_root remain; left it in place" >&2
    else
        rm -rf --one-file-system "$vm_root"
    fi
    [ "$vm_status" -eq 0 ] && vm_prefix || vm_status=1
    if [ "$vm_status" -eq 0 ]; then
        touch "$vm_dir/ready"
        echo "== the image is ready ($(($(date +%s) - vm_t)) s, $(du -sh "$vm_dir" | cut -f 1))"
    else
        rm -rf --one-file-system "$vm_dir"
    fi
    exec 8>&-
    return "$vm_status"
}

vm_unmount() {
    for m in $vm_mounts; do
        umount "$m" 2>/dev/null || umount -l "$m"
    done
    vm_mounts=""
}

vm_mnt() {
    mkdir -p "$1"
    target=$1
    shift
    mount "$@" "$target" && vm_mounts="$target
$vm_mounts"
}

vm_build_root() {
    mirror=$(vm_mirror)
    mirror=${mirror:-http://deb.debian.org/debian}
    debootstrap --variant=minbase --cache-dir="$vm_cache/debs" "$vm_suite" "$vm_root" "$mirror" \
        >"$vm_dir/debootstrap.log" 2>&1 || {
        tail -n 30 "$vm_dir/debootstrap.log" >&2
        echo "windows-i686: debootstrap $vm_suite from $mirror failed" >&2
        return 1
    }
    vm_mnt "$vm_root/proc" -t proc proc
    vm_mnt "$vm_root/sys" -t sysfs sysfs
    vm_mnt "$vm_root/dev" --bind /dev
    vm_mnt "$vm_root/var/cache/apt/archives" --bind "$vm_cache/debs"
    cp /etc/resolv.conf "$vm_root/etc/resolv.conf" 2>/dev/null || true
    echo force-unsafe-io >"$vm_root/etc/dpkg/dpkg.cfg.d/zorv-vm-unsafe-io"
    # i386 packages install on a machine that cannot run them: dpkg only unpacks them.
    chroot "$vm_root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive sh -c "
        set -e
        dpkg --add-architecture i386
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends $VM_GUEST_PACKAGES
        " >"$vm_dir/apt.log" 2>&1 || {
        tail -n 30 "$vm_dir/apt.log" >&2
        echo "windows-i686: the guest's packages could not be installed" >&2
        return 1
    }
    rm -rf "$vm_root"/var/lib/apt/lists/* "$vm_root/etc/dpkg/dpkg.cfg.d/zorv-vm-unsafe-io"
    printf '%s' "$vm_init" >"$vm_root/sbin/zorv-vm-init"
    chmod 755 "$vm_root/sbin/zorv-vm-init"
    cp "$(ls "$vm_root"/boot/vmlinuz-* | tail -n 1)" "$vm_dir/vmlinuz"
    cp "$(ls "$vm_root"/boot/initrd.img-* | tail -n 1)" "$vm_dir/initrd.img"
}

vm_build_disk() {
    vm_unmount
    truncate -s 8G "$vm_dir/disk.img"
    mkfs.ext4 -q -F -L zorv-vm -d "$vm_root" "$vm_dir/disk.img" >"$vm_dir/mkfs.log" 2>&1 || {
        cat "$vm_dir/mkfs.log" >&2
        echo "windows-i686: mkfs.ext4 -d could not write the image" >&2
        return 1
    }
}

# The 32-bit Wine prefix, made once on the disk itself; later boots start from it.
vm_prefix() {
    vm_share=$(mktemp -d /var/tmp/zorv-vm-prefix.XXXXXX)
    cat >"$vm_share/run.sh" <<'EOF'
set -eu
export WINEPREFIX=/root/wine WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine
wineserver=/usr/lib/wine/wineserver32
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
"$wine" wineboot --init
# Wine draws the window frames itself (no window manager on the virtual display); 96 DPI.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f
"$wineserver" -w
test -f /root/wine/system.reg
echo prefix made
EOF
    vm_status=0
    vm_boot "$vm_share" write || vm_status=1
    [ "$vm_status" -eq 0 ] || { cat "$vm_share/guest.log" >&2 2>/dev/null; }
    rm -rf --one-file-system "$vm_share"
    [ "$vm_status" -eq 0 ] || echo "windows-i686: the guest could not make its Wine prefix" >&2
    return "$vm_status"
}

# Booting: changes below here make no new image.
# qemu SHARE ACCEL [write]: one boot; SHARE/accel tells the guest which (kvm or tcg).
vm_qemu() {
    snapshot=",snapshot=on"
    [ "${3:-}" = write ] && snapshot=""
    case $2 in
    kvm) accel="-accel kvm -cpu host" ;;
    # SMAP on makes the guest's kernel crash on the first 32-bit Wine process under emulation.
    *) accel="-accel tcg,thread=multi,tb-size=512 -cpu max,-smap" ;;
    esac
    # A processor for each run side by side, at most eight (the machine is shared); the memory
    # is taken only as the guest uses it.
    smp=$(nproc)
    [ "$smp" -le 8 ] || smp=8
    rm -f "$1/booted" "$1/guest.status"
    echo "$2" >"$1/accel"
    qemu-system-x86_64 $accel -smp "$smp" -m 6144 -nodefaults -no-reboot \
        -display none -serial "file:$1/console.log" -nic none \
        -kernel "$vm_dir/vmlinuz" -initrd "$vm_dir/initrd.img" \
        -append "root=/dev/vda rw rootfstype=ext4 console=ttyS0 init=/sbin/zorv-vm-init panic=-1 loglevel=4" \
        -drive "file=$vm_dir/disk.img,format=raw,if=virtio,cache=unsafe$snapshot" \
        -virtfs "local,path=$1,mount_tag=share,security_model=none,id=share" \
        >"$1/qemu.log" 2>&1 &
    vm_pid=$!
}

# Waits for the machine at $vm_pid: until it ends (0), or 1 when FILE has not appeared within
# SECONDS or it runs past $vm_limit (then it is ended).
vm_wait() { # SHARE FILE SECONDS
    waited=0
    while kill -0 "$vm_pid" 2>/dev/null; do
        if { [ ! -e "$1/$2" ] && [ "$waited" -ge "$3" ]; } || [ "$waited" -ge "$vm_limit" ]; then
            kill "$vm_pid" 2>/dev/null
            wait "$vm_pid" 2>/dev/null
            return 1
        fi
        sleep 1
        waited=$((waited + 1))
    done
    wait "$vm_pid" 2>/dev/null
    return 0
}

vm_boot() { # SHARE [write]
    vm_limit=${vm_limit:-2400}
    # KVM is tried once for each host kernel and qemu: under some nested hypervisors the
    # guest's kernel hangs at boot, and software emulation is then the way.
    kvm_verdict="$vm_cache/kvm-$(uname -r)-qemu$(qemu-system-x86_64 --version |
        sed -n '1s/^QEMU emulator version \([^ ]*\).*/\1/p')-$vm_key"
    if [ -w /dev/kvm ] && [ ! -e "$kvm_verdict.no" ]; then
        vm_qemu "$1" kvm "${2:-}"
        if vm_wait "$1" booted 60 && [ -e "$1/booted" ]; then
            vm_accel=kvm
            touch "$kvm_verdict.yes"
            [ -s "$1/guest.status" ]
            return
        fi
        if [ -e "$1/booted" ]; then
            # It booted: a fault of the run, not of KVM.
            vm_accel=kvm
            return 1
        fi
        touch "$kvm_verdict.no"
        last=$(tr -d '\r' <"$1/console.log" | grep . | tail -n 1)
        echo "windows-i686: KVM does not boot the machine here (its last word:" \
            "${last:-none}); software emulation"
    fi
    vm_accel=tcg
    vm_qemu "$1" tcg "${2:-}"
    vm_wait "$1" booted 300 || {
        tail -n 20 "$1/console.log" "$1/qemu.log" >&2 2>/dev/null
        echo "windows-i686: the machine did not finish (limit $vm_limit s)" >&2
        return 1
    }
    [ -s "$1/guest.status" ] || {
        tail -n 20 "$1/console.log" "$1/qemu.log" >&2 2>/dev/null
        echo "windows-i686: the machine stopped before its script ended" >&2
        return 1
    }
}
