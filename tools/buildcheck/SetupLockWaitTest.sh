#!/usr/bin/env bash
# The set-up script against a package manager whose lock another apt-get
# holds: it says that it waits, goes on once the lock is free, fails with a
# clear message when the wait runs out, and does not wait on other errors.
# apt-get, dpkg-query and sudo are stand-ins on PATH, so nothing is installed.
# Usage: SetupLockWaitTest.sh path/to/setup.sh
set -u
setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# Every package counts as missing.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
exit 1
EOF
cat >"$work/bin/sudo" <<'EOF'
#!/bin/sh
exec "$@"
EOF
# Fails with apt's lock error for the first FAKE_LOCKED calls, then with
# FAKE_ERROR when set, else succeeds; logs each call's arguments.
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
echo "$*" >>"$FAKE_LOG"
calls=$(wc -l <"$FAKE_LOG")
if [ "$calls" -le "$FAKE_LOCKED" ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    exit 100
fi
if [ -n "${FAKE_ERROR:-}" ]; then
    echo "E: $FAKE_ERROR" >&2
    exit 100
fi
exit 0
EOF
chmod +x "$work/bin/"*

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run NAME LOCKED WAIT [ERROR]: the script's status, output and apt-get calls.
run() {
    : >"$work/$1.log"
    PATH="$work/bin:$PATH" FAKE_LOG="$work/$1.log" FAKE_LOCKED=$2 APT_LOCK_WAIT=$3 FAKE_ERROR=${4:-} \
        bash "$setup" >"$work/$1.out" 2>&1
    echo $? >"$work/$1.status"
}

# The lists are locked at the first try of "update" only.
run once 1 60
[ "$(cat "$work/once.status")" = 0 ] || fail "a lock that comes free: status $(cat "$work/once.status")"
[ "$(grep -c '^Waiting up to 60 s for another package manager to finish: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)$' "$work/once.out")" = 1 ] ||
    fail "a lock that comes free: no single waiting line: $(cat "$work/once.out")"
mapfile -t calls <"$work/once.log"
[ "${#calls[@]}" = 3 ] || fail "a lock that comes free: ${#calls[@]} calls: ${calls[*]}"
[[ ${calls[0]:-} == "-o DPkg::Lock::Timeout=0 update -qq" ]] || fail "first try: ${calls[0]:-}"
# The retry lets apt wait for dpkg's locks itself, for what is left of the time.
[[ ${calls[1]:-} =~ ^-o\ DPkg::Lock::Timeout=5[0-9]\ update ]] || fail "retry: ${calls[1]:-}"
[[ ${calls[2]:-} == "-o DPkg::Lock::Timeout=0 install -y -qq --no-install-recommends "* ]] ||
    fail "install: ${calls[2]:-}"

# The lock is never free: the wait runs out with a message that says why.
run never 1000 2
[ "$(cat "$work/never.status")" != 0 ] || fail "a lock that stays: the script succeeded"
grep -q "another package manager (apt-get or dpkg) still holds its lock after 2 s, so 'apt-get update' could not run" \
    "$work/never.out" || fail "a lock that stays: no clear message: $(cat "$work/never.out")"
! grep -q -- ' install ' "$work/never.log" || fail "a lock that stays: install ran after update failed"

# Any other error fails at once, with apt's own message and no waiting.
run other 0 60 "Unable to locate package qtbase5-dev"
[ "$(cat "$work/other.status")" != 0 ] || fail "another error: the script succeeded"
grep -q "Unable to locate package qtbase5-dev" "$work/other.out" || fail "another error: apt's message is lost"
! grep -q "Waiting" "$work/other.out" || fail "another error: waited for a lock"
[ "$(wc -l <"$work/other.log")" = 1 ] || fail "another error: tried again"

[ "$failures" = 0 ] && echo "setup waits for the package manager: all cases pass"
exit "$failures"
