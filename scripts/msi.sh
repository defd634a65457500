# The Windows installer, sourced by windows-build.sh and windows-tests.sh.
#   make_msi x64|x86 VERSION FOLDER OUTPUT.msi   makes it from a folder holding zorv.exe,
#       README.md and LICENSE (src/window/win32/zorv.wxs, built with wixl from msitools)
#   test_msi MSI VERSION   under Wine, after start_wine: installs it quietly, checks the files,
#       the Start-menu shortcut and the entry in the installed programs, starts the installed
#       zorv.exe and closes it, uninstalls and checks that all of it is gone. Each check
#       counts in $passed or $failed.
# shellcheck shell=sh disable=SC2154
make_msi() {
    # wixl takes the files' paths relative to the .wxs.
    wxs="$here/src/window/win32"
    files=$(realpath --relative-to="$wxs" "$3")
    icon=$(realpath --relative-to="$wxs" "$here/data/icons/zorv.ico")
    wixl -a "$1" -D Arch="$1" -D Version="$2" -D Files="$files" -D Icon="$icon" -o "$4" \
        "$wxs/zorv.wxs"
}
msi_check() { # description, then a command that succeeds when it holds
    what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        echo "windows: msi: $what" >&2
        failed=$((failed + 1))
    fi
}
msi_not() { ! "$@" >/dev/null 2>&1; }
# The entry in the installed programs: zorv's DisplayName and DisplayVersion, wherever this
# system keeps a per-user product's.
msi_entry() {
    for root in HKCU HKLM; do
        "$wine" reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s \
            2>/dev/null | tr -d '\r'
    done | awk -v v="$1" '
        /^HKEY/ { name = ""; version = "" }
        $1 == "DisplayName" && $3 == "zorv" { name = 1 }
        $1 == "DisplayVersion" { version = $3 }
        name && version == v { found = 1 }
        END { exit !found }'
}
msi_folder() { # a Windows environment variable as a folder here
    "$wine" winepath -u "$("$wine" cmd /c "echo %$1%" | tr -d '\r')" | tr -d '\r'
}
test_msi() {
    echo "== $(basename "$1") under Wine"
    programs="$(msi_folder LOCALAPPDATA)/Programs/zorv"
    shortcut="$(msi_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/zorv.lnk"
    msi_check "msiexec /i failed" "$wine" msiexec /i "$1" /qn
    for f in zorv.exe README.md LICENSE; do
        msi_check "$f not installed in $programs" test -f "$programs/$f"
    done
    msi_check "no Start-menu shortcut" test -f "$shortcut"
    msi_check "the shortcut does not name zorv.exe" grep -q 'zorv\.exe' "$shortcut"
    msi_check "no installed-programs entry with version $2" msi_entry "$2"
    # The installed program starts, shows its window and closes when asked (taskkill without /f
    # asks its windows to close, and fails where it has none).
    "$wine" "$programs/zorv.exe" &
    zorv=$!
    sleep "${msi_wait:-5}"
    msi_check "the installed zorv.exe did not start" kill -0 "$zorv"
    msi_check "the installed zorv.exe has no window to close" "$wine" taskkill /im zorv.exe
    status=0
    wait "$zorv" || status=$?
    msi_check "the installed zorv.exe ended with $status" test "$status" -eq 0
    msi_check "msiexec /x failed" "$wine" msiexec /x "$1" /qn
    msi_check "files left in $programs" test ! -e "$programs"
    msi_check "the shortcut is left" test ! -e "$shortcut"
    msi_check "the installed-programs entry is left" msi_not msi_entry "$2"
    msi_check "registry values left" msi_not "$wine" reg query 'HKCU\Software\zorv'
}
