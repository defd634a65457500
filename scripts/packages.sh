# The Debian packages each command needs; sourced by the scripts beside it.
# shellcheck shell=sh
BUILD_PACKAGES="g++ make cmake qt6-base-dev libgl-dev fonts-dejavu-core"
# Google Benchmark: the benchmarks are built with the tests, so they cannot rot.
# The fuzz targets are built with clang's libFuzzer (scripts/fuzz.sh).
# The desktop tests validate the launcher and metadata, build the .deb, start the program
# under Xvfb and look at its window, and compile the Windows resource script.
TEST_PACKAGES="$BUILD_PACKAGES googletest libgtest-dev libbenchmark-dev xvfb xauth
    desktop-file-utils appstream dpkg-dev x11-utils libxml2-utils binutils-mingw-w64-i686
    clang-14 libclang-rt-14-dev"
# scripts/windows-tests.sh and windows-build.sh: MinGW-w64 for 64- and 32-bit Windows (its
# objdump checks the programs' imports), GoogleTest's sources to build for them, Wine to run the
# 64-bit tests with Wine's own fonts (Tahoma is the dialog font), a virtual display for the
# window's.
WINDOWS_PACKAGES="cmake make googletest g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64
    fonts-wine binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 xvfb xauth"
# scripts/bench.sh: the program and Google Benchmark.
BENCH_PACKAGES="$BUILD_PACKAGES libbenchmark-dev"
