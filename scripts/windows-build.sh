#!/bin/sh
# Builds zorv.exe for 64-bit and for 32-bit Windows with Debian's MinGW-w64, in the very
# builds the Windows tests use (the presets windows-x64 and windows-i686), and packs each with
# the README and the licence:
#   build-windows/zorv.exe        build-windows/zorv-<version>-win64.zip
#   build-windows-i686/zorv.exe   build-windows-i686/zorv-<version>-win32.zip
# and an installer of the same files beside each zip (zorv-<version>-win64.msi, -win32.msi).
# The package list is a word list on purpose.
# shellcheck disable=SC1091,SC2086
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/packages.sh"
sh "$here/scripts/deps.sh" $WINDOWS_PACKAGES
. "$here/scripts/msi.sh"

for arch in x86_64 i686; do
    build="$here/build-windows"
    preset=windows-x64
    [ "$arch" = x86_64 ] || { build="$build-$arch"; preset=windows-$arch; }
    echo "== zorv.exe for $arch in $build"
    (cd "$here" && cmake --preset "$preset" >/dev/null)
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
    make_msi "$msiarch" "$version" "$build/msi/$name" "$build/$name.msi"
    ls -l "$build/zorv.exe" "$build/$name.zip" "$build/$name.msi"
done
