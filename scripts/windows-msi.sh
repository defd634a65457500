#!/bin/sh
# Makes the Windows installer from a folder holding zorv.exe, README.md and LICENSE:
#   sh scripts/windows-msi.sh x64|x86 VERSION FOLDER OUTPUT.msi
# (src/window/zorv.wxs, built with wixl from Debian's msitools.)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 4 ] || { echo "usage: $0 x64|x86 VERSION FOLDER OUTPUT.msi" >&2; exit 2; }
# wixl takes the files' paths relative to the .wxs.
wxs="$here/src/window"
files=$(realpath --relative-to="$wxs" "$3")
icon=$(realpath --relative-to="$wxs" "$here/data/icons/zorv.ico")
wixl -a "$1" -D Arch="$1" -D Version="$2" -D Files="$files" -D Icon="$icon" -o "$4" \
    "$wxs/zorv.wxs"
