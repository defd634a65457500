#!/bin/sh
# Builds the core, zorv.exe and their tests for Windows with MinGW-w64 and runs them under Wine,
# the window's on a virtual display of their own; also builds zorv.exe for 32-bit Windows
# (linked only: this kernel runs no 32-bit programs) and checks both programs' headers and
# imports; makes the 64-bit installer and installs, starts and uninstalls it under Wine.
# The package list is a word list on purpose; $wine and $wineserver come from
# wine.sh.
# shellcheck disable=SC1091,SC2086,SC2154
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/packages.sh"
. "$here/scripts/gtest-tally.sh"
sh "$here/scripts/deps.sh" $WINDOWS_PACKAGES

jobs=$(nproc)
# The presets windows-x64 and windows-i686 (CMakePresets.json): the zip, the installer and the
# benchmarks use these very builds. Line tables are all a backtrace needs; MinGW's full debug
# information takes twice the time to compile.
build64="$here/build-windows"
build32="$here/build-windows-i686"
werror="-DZORV_WERROR=${ZORV_WERROR:-OFF}"

echo "== 64-bit: zorv.exe, core and tests"
(cd "$here" && cmake --preset windows-x64 "$werror" >/dev/null)
cmake --build "$build64" -j"$jobs" --target zorv core_tests files_tests win32_window_tests

echo "== 32-bit: zorv.exe"
(cd "$here" && cmake --preset windows-i686 "$werror" >/dev/null)
cmake --build "$build32" -j"$jobs" --target zorv

# A program for Windows: its machine type, the windowed subsystem, and imports from Windows'
# own DLLs only (the C and C++ run times are linked in; msvcrt.dll is part of Windows).
# ole32 gives the list area its accessible name; oleacc and oleaut32 are Windows' own too.
system_dlls="kernel32.dll user32.dll gdi32.dll comctl32.dll msvcrt.dll advapi32.dll ole32.dll
    oleacc.dll oleaut32.dll"
pe_failed=0
check_pe() { # file objdump machine
    header=$("$2" -p "$1")
    if ! printf '%s\n' "$header" | grep -q "file format $3\$"; then
        echo "windows: $1 is not $3: $(printf '%s\n' "$header" | grep 'file format')" >&2
        pe_failed=$((pe_failed + 1))
    fi
    if ! printf '%s\n' "$header" | grep -q '^Subsystem.*(Windows GUI)'; then
        echo "windows: $1 is not a windowed program" >&2
        pe_failed=$((pe_failed + 1))
    fi
    dlls=$(printf '%s\n' "$header" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]')
    [ -n "$dlls" ] || { echo "windows: $1 imports nothing?" >&2; pe_failed=$((pe_failed + 1)); }
    for dll in $dlls; do
        case " $system_dlls " in
        *[[:space:]]"$dll"[[:space:]]*) ;;
        *)
            echo "windows: $1 imports $dll, not a Windows DLL" >&2
            pe_failed=$((pe_failed + 1))
            ;;
        esac
    done
    echo "$1: $3, imports" $dlls
}
echo "== The programs' headers and imports"
check_pe "$build64/zorv.exe" x86_64-w64-mingw32-objdump pei-x86-64
check_pe "$build32/zorv.exe" i686-w64-mingw32-objdump pei-i386

# Wine with a prefix of its own in build-windows/wine and a virtual display of its own.
. "$here/scripts/wine.sh"
start_wine "$build64"

passed=0
failed=$pe_failed
skipped=0
# The screen's DPI as Wine reports it; it takes effect in the next Wine session.
set_dpi() {
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
        >/dev/null 2>&1
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
}
# A run killed during the 144 DPI pass leaves the prefix at 144: start from 96 whatever came
# before.
if ! grep -qi '"LogPixels"=dword:00000060' "$WINEPREFIX/user.reg" 2>/dev/null; then
    set_dpi 96
fi
for run in core_tests files_tests win32_window_tests win32_window_tests@144; do
    test=${run%@*}
    at=""
    [ "$run" = "$test" ] || at=" at ${run#*@} DPI"
    echo "== $test.exe under Wine$at"
    log="$build64/$run.log"
    # The window once more on a screen of 144 DPI: everything scaled by one and a half.
    [ "$run" = "$test" ] || set_dpi 144
    status=0
    xml="$build64/$run.xml"
    rm -f "$xml"
    # An address-space limit for Load with little memory left to fill: Wine ignores a job's.
    # GoogleTest writes its own tally as XML; the log is for reading.
    (cd "$build64" && timeout 900 prlimit --as=$((16 << 30)) "$wine" "tests/$test.exe" \
        --gtest_output="xml:$run.xml") >"$log.raw" 2>&1 || status=$?
    [ "$run" = "$test" ] || set_dpi 96
    tr -d '\r' <"$log.raw" >"$log"
    gtest_tally windows "$run" "$log" "$xml" "$status"
done

# The installer, made as windows-build.sh makes it, from the zorv.exe tested here.
. "$here/scripts/msi.sh"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build64/CMakeCache.txt")
rm -rf "$build64/msi"
mkdir -p "$build64/msi/files"
cp "$build64/zorv.exe" "$here/README.md" "$here/LICENSE" "$build64/msi/files/"
if make_msi x64 "$version" "$build64/msi/files" \
    "$build64/msi/zorv-$version-win64.msi" 2>"$build64/msi/wixl.log"; then
    test_msi "$build64/msi/zorv-$version-win64.msi" "$version"
else
    cat "$build64/msi/wixl.log" >&2
    echo "windows: wixl could not make the installer" >&2
    failed=$((failed + 1))
fi

if [ "$skipped" -gt 0 ]; then
    echo "windows: $passed passed, $failed failed, $skipped skipped"
else
    echo "windows: $passed passed, $failed failed"
fi
[ "$failed" -eq 0 ]
