#!/bin/sh
# Installs whichever of the named Debian packages are missing, as root or through sudo.
# Runs of this script side by side take turns; where another apt or dpkg holds the package
# system's locks, it waits for them (at most ZORV_APT_WAIT seconds, default 900) and says
# what it waits for, instead of failing.
set -eu
missing=""
for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $pkg"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "Missing packages:$missing" >&2
    echo "Install them as root (apt-get install$missing) or install sudo, then run this again." >&2
    exit 1
fi
wait_limit=${ZORV_APT_WAIT:-900}

# One run at a time: the next one then finds what this one installed. flock comes with
# util-linux, which every Debian system has.
if [ -z "${ZORV_DEPS_TURN:-}" ] && command -v flock >/dev/null 2>&1; then
    turn=/run/lock/zorv-deps.lock
    [ -d /run/lock ] && [ -w /run/lock ] || turn=/tmp/zorv-deps.lock
    if ! flock -n "$turn" true 2>/dev/null; then
        echo "Waiting for another run of $(basename "$0") to finish installing ($turn)"
    fi
    ZORV_DEPS_TURN=1 exec flock -w "$wait_limit" -E 75 "$turn" sh "$0" "$@"
fi

# Runs an apt-get command, again and again while another program holds a lock it needs.
# apt's own DPkg::Lock::Timeout waits for dpkg's locks but not for the package lists' lock.
apt_waiting() {
    waited=0
    while :; do
        status=0
        $as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$wait_limit" \
            "$@" 2>"${TMPDIR:-/tmp}/zorv-deps.$$" || status=$?
        if [ "$status" -eq 0 ]; then
            cat "${TMPDIR:-/tmp}/zorv-deps.$$" >&2
            rm -f "${TMPDIR:-/tmp}/zorv-deps.$$"
            return 0
        fi
        held=$(grep -m 1 'Could not get lock' "${TMPDIR:-/tmp}/zorv-deps.$$" || true)
        if [ -z "$held" ] || [ "$waited" -ge "$wait_limit" ]; then
            cat "${TMPDIR:-/tmp}/zorv-deps.$$" >&2
            rm -f "${TMPDIR:-/tmp}/zorv-deps.$$"
            [ -z "$held" ] || echo "Gave up after waiting $waited s for that lock." >&2
            return "$status"
        fi
        [ "$waited" -gt 0 ] || echo "Waiting for a lock of the package system: ${held#E: }"
        sleep 5
        waited=$((waited + 5))
    done
}

echo "Installing:$missing"
apt_waiting update -qq
# shellcheck disable=SC2086
apt_waiting install -y -qq --no-install-recommends $missing
