# The Debian packages each command needs; sourced by the scripts beside it. Names that
# differ between the releases are chosen by the release this runs on (Debian 12 or 13).
# shellcheck shell=sh
release=$(sed -n 's/^VERSION_ID="\{0,1\}\([0-9]*\).*/\1/p' /etc/os-release 2>/dev/null)
case $release in
12) CLANG_VERSION=14 ;;
*) CLANG_VERSION=19 ;;
esac
# The compiler scripts/fuzz.sh builds with, unless ZORV_FUZZ_CXX names another.
FUZZ_CXX=clang++-$CLANG_VERSION
BUILD_PACKAGES="g++ make cmake qt6-base-dev libgl-dev fonts-dejavu-core"
# Google Benchmark: the benchmarks are built with the tests, so they cannot rot.
# The fuzz targets are built with clang's libFuzzer (scripts/fuzz.sh).
# The desktop tests validate the launcher and metadata, build the .deb with debhelper and
# check it with lintian (debian/control's Build-Depends are the build's packages above),
# install it without a network (hicolor-icon-theme is the one dependency the build lacks),
# start the program under Xvfb and look at its window (xdotool clicks and types in it, xclip
# holds what it pastes), and compile the Windows resource script. The memory test's screen
# reader rows run the window on a display with a session bus and the accessibility bus.
# What Debian's quality assurance runs on the package, which desktop_deb runs too: lintian,
# blhc on the build log, hardening-check (devscripts) on the program, autopkgtest for the
# as-installed tests of debian/tests/control (theirs: xvfb, xauth, x11-utils, xdotool, xclip
# and the fonts above).
PACKAGE_CHECK_PACKAGES="lintian blhc devscripts autopkgtest"
FUZZ_PACKAGES="cmake make clang-$CLANG_VERSION libclang-rt-$CLANG_VERSION-dev"
TEST_PACKAGES="$BUILD_PACKAGES googletest libgtest-dev libbenchmark-dev xvfb xauth
    desktop-file-utils appstream dpkg-dev debhelper $PACKAGE_CHECK_PACKAGES hicolor-icon-theme
    x11-utils xdotool xclip
    libxml2-utils binutils-mingw-w64-i686 dbus-daemon at-spi2-core
    $FUZZ_PACKAGES"
# scripts/windows-tests.sh and windows-build.sh: MinGW-w64 for 64- and 32-bit Windows (its
# objdump checks the programs' imports), GoogleTest's sources to build for them, Wine to run the
# 64-bit tests with Wine's own fonts (Tahoma is the dialog font), a virtual display for the
# window's; wixl (msitools) makes the installers; xmllint reads GoogleTest's XML tallies.
WINDOWS_PACKAGES="cmake make googletest g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64
    fonts-wine binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 xvfb xauth wixl libxml2-utils"
# scripts/windows-i686-tests.sh: qemu runs a virtual machine with 32-bit Wine (this kernel may
# run no 32-bit code); its Debian 12 root comes from debootstrap and is written to a disk image
# with mkfs.ext4 -d. The guest's own packages (scripts/vm.sh) are installed into that root: a
# kernel, 32-bit Wine with its fonts, a virtual display.
VM_PACKAGES="qemu-system-x86 debootstrap e2fsprogs"
VM_GUEST_PACKAGES="linux-image-amd64 kmod wine wine32 fonts-wine xvfb procps"
# scripts/fresh-machine.sh, on the machine that makes the pristine roots.
FRESH_MACHINE_PACKAGES="debootstrap git"
