#!/bin/sh
# Builds zorv.exe for 64-bit and for 32-bit Windows with Debian's MinGW-w64 and packs each
# with the README and the licence:
#   build-windows-exe/zorv.exe        build-windows-exe/zorv-<version>-win64.zip
#   build-windows-exe-i686/zorv.exe   build-windows-exe-i686/zorv-<version>-win32.zip
# and an installer of the same files beside each zip (zorv-<version>-win64.msi, -win32.msi).
# The package list is a word list on purpose.
# shellcheck disable=SC1091,SC2086
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/packages.sh"
sh "$here/scripts/deps.sh" $WINDOWS_PACKAGES

for arch in x86_64 i686; do
    build="$here/build-windows-exe"
    [ "$arch" = x86_64 ] || build="$build-$arch"
    echo "== zorv.exe for $arch in $build"
    cmake -S "$here" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DZORV_BUILD_TESTS=OFF -DZORV_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build "$build" -j"$(nproc)" --target zorv
    (cd "$build" && cpack -G ZIP >/dev/null)
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    name=zorv-$version-win64
    msiarch=x64
    [ "$arch" = x86_64 ] || { name=zorv-$version-win32; msiarch=x86; }
    # The installer holds the very files of the zip (zorv.exe stripped).
    rm -rf "$build/msi"
    mkdir -p "$build/msi"
    (cd "$build/msi" && cmake -E tar xf "../$name.zip")
    sh "$here/scripts/windows-msi.sh" "$msiarch" "$version" "$build/msi/$name" "$build/$name.msi"
    ls -l "$build/zorv.exe" "$build/$name.zip" "$build/$name.msi"
done
