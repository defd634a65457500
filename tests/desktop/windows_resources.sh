#!/bin/sh
# Compiles the Windows resource script the way a MinGW build does and checks what it embeds.
# Usage: windows_resources.sh CXX RC_FILE MANIFEST WORK_DIR
set -eu
. "$(dirname "$0")/common.sh"
need i686-w64-mingw32-windres binutils-mingw-w64-i686
need xmllint libxml2-utils

cxx=$1
rc=$2
manifest=$3
work=$4
fresh_dir "$work"
cd "$work"
# Paths in the script are relative to it, not to the folder the compiler runs in. The host
# compiler preprocesses: the MinGW compiler is not needed for resources.
i686-w64-mingw32-windres --preprocessor="$cxx" --preprocessor-arg=-E \
    --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED \
    -O coff "$rc" zorv_rc.obj || fail "windres rejects $rc"
i686-w64-mingw32-windres -i zorv_rc.obj -O rc >resources.rc || fail "cannot read back zorv_rc.obj"

grep -q '^1 24 /\* RT_MANIFEST \*/' resources.rc || fail "no manifest with id 1 (the one Windows reads)"
grep -q '^1 14 /\* RT_GROUP_ICON \*/' resources.rc || fail "no application icon"
# Each size Windows asks for, from 16 (menus) to 256 (large Explorer views), where 0 is 256.
sizes=$(sed -n '/RT_GROUP_ICON/,/^END/s/^ *"\\\([0-7]*\)\\[0-7]*\\000\\000".*/\1/p' resources.rc |
    while read -r octal; do printf '%d ' "$(printf '%d' "0$octal")"; done)
echo "icon sizes (0 is 256): $sizes"
for size in 0 64 48 32 24 16; do
    case " $sizes" in
    *" $size "*) ;;
    *) fail "the icon has no ${size}px image (sizes: $sizes)" ;;
    esac
done

# Windows refuses to start a program whose manifest is not well-formed, and silently ignores
# settings in the wrong namespace.
xmllint --noout "$manifest" || fail "$manifest is not well-formed"
value() {
    xmllint --xpath "string($1)" "$manifest"
}
asm1="namespace-uri()='urn:schemas-microsoft-com:asm.v1'"
asm3="namespace-uri()='urn:schemas-microsoft-com:asm.v3'"
level=$(value "/*[local-name()='assembly' and $asm1]/*[local-name()='trustInfo' and $asm3]\
/*[local-name()='security']/*[local-name()='requestedPrivileges']\
/*[local-name()='requestedExecutionLevel']/@level")
[ "$level" = asInvoker ] || fail "requested execution level is '$level', not asInvoker"
controls=$(value "/*[local-name()='assembly' and $asm1]/*[local-name()='dependency' and $asm1]\
/*[local-name()='dependentAssembly']/*[local-name()='assemblyIdentity' and \
@name='Microsoft.Windows.Common-Controls']/@version")
case "$controls" in
6.*) ;;
*) fail "common controls version is '$controls', not 6" ;;
esac
echo "manifest: $level, common controls $controls"
