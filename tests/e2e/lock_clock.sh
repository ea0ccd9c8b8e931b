#!/usr/bin/env bash
# `Nimbrel --lock-clock` as a screen locker's saver module: a window of another client
# stands in for the locker's saver window and its id goes in XSCREENSAVER_WINDOW; the clock
# is drawn inside that window (seen on screen), the process ends with status 0 when the
# window is destroyed and on SIGTERM, an id that is not one or names no window is refused,
# and the stored settings are left exactly as they were.
# Usage: lock_clock.sh <path to Nimbrel> [<folder for the screenshots>]
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_require xev import
e2e_enter xvfb "$@"

shot() { [ -z "$shots" ] || import -window root "$shots/lock-clock-$1.png" 2>/dev/null || true; }
fail() {
    echo "FAIL: $*"
    shot fail
    echo "--- log:"
    cat "$work/log" 2>/dev/null || true
    exit 1
}

xsetroot -solid '#3060a0'
e2e_defaults '{"settings.v1": {"lockScreenShowDate": true, "clock24Hour": true}, "welcome.seen.v1": true}'
stored_before=$(cd "$XDG_CONFIG_HOME" && find . -type f -exec sha256sum {} + | sort)

# The stand-in locker window: xev's own top-level window at the top left, 640 × 400 of
# white; its id is the "Outer window" xev prints. Closing xev destroys it.
locker=
locker_window=
open_locker() {
    # Emptied here, not by the redirection below: that happens in the background job, maybe
    # only after the wait has read the last locker's lines.
    : >"$work/xev"
    xev -geometry 640x400+0+0 -event structure >>"$work/xev" 2>&1 &
    locker=$!
    pids+=("$locker")
    # The whole line: xev's output reaches the file in blocks, which may end inside it.
    wait_for grep -qE "^Outer window is 0x[0-9a-fA-F]+," "$work/xev" ||
        fail "the stand-in window did not appear"
    locker_window=$(sed -n 's/^Outer window is \(0x[0-9a-fA-F]*\).*/\1/p' "$work/xev" | head -1)
    [ -n "$locker_window" ] || fail "no window id from xev"
    wait_for grep -q "MapNotify" "$work/xev" || fail "the stand-in window was not mapped"
}
clock=
start_clock() {
    : >"$work/log" # emptied before the wait below reads it (see open_locker)
    XSCREENSAVER_WINDOW="$locker_window" "$nimbrel" --lock-clock >>"$work/log" 2>&1 &
    clock=$!
    pids+=("$clock")
    wait_for grep -q "LockScreen: drawing the clock into window" "$work/log" ||
        fail "the clock did not start"
}
# Waits up to 60 s for the clock process to end; sets `status` to its exit status.
wait_clock() {
    for _ in $(seq 600); do kill -0 "$clock" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$clock" 2>/dev/null; then
        status=running
        return
    fi
    status=0
    wait "$clock" || status=$?
}
# How many pixels of the window's middle band are near white (the clock's digits) and how
# many of its corner are black (the clock's background over xev's white).
bright_in_middle() {
    import -window root -crop 600x200+20+100 -depth 8 txt:- 2>/dev/null | sed -n '2,$p' |
        sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/' |
        awk '$1 > 200 && $2 > 200 && $3 > 200 { n++ } END { print n + 0 }'
}
corner_black() { [ "$(pixel 10 390)" = "0,0,0" ] && [ "$(pixel 630 10)" = "0,0,0" ]; }
has_digits() { [ "$(bright_in_middle)" -gt 200 ]; }

# Drawn inside the locker's window, ended by its destruction.
open_locker
[ "$(pixel 630 390)" = "255,255,255" ] || fail "the stand-in window is not white ($(pixel 630 390))"
start_clock
wait_for corner_black || fail "the clock's background is not in the window ($(pixel 10 390))"
wait_for has_digits || fail "no clock digits in the window ($(bright_in_middle) bright pixels)"
shot drawn
# Outside the window the desktop is untouched.
[ "$(pixel 900 500)" != "0,0,0" ] || fail "the clock drew outside the locker's window"
kill "$locker"
wait_clock
[ "$status" = 0 ] || fail "after the window went: $status"
grep -q "LockScreen: the locker's window is gone" "$work/log" || fail "no line for the window's end"

# Ended by the locker with SIGTERM.
open_locker
start_clock
wait_for has_digits || fail "no clock digits the second time"
kill -TERM "$clock"
wait_clock
[ "$status" = 0 ] || fail "after SIGTERM: $status"
kill "$locker"
# Its window is gone once xev has ended.
wait "$locker" 2>/dev/null || true

# Refused: a value that is not a window id, and an id of no window.
status=0
XSCREENSAVER_WINDOW='0x12;true' "$nimbrel" --lock-clock >"$work/log" 2>&1 || status=$?
[ "$status" = 2 ] || fail "a bad id gave status $status"
grep -q "XSCREENSAVER_WINDOW is missing or not a window id" "$work/log" || fail "no line for the bad id"
grep -q "0x12;true" "$work/log" && fail "the outside value was logged"
status=0
XSCREENSAVER_WINDOW="$locker_window" "$nimbrel" --lock-clock >"$work/log" 2>&1 || status=$?
[ "$status" = 1 ] || fail "an id of no window gave status $status"

stored_after=$(cd "$XDG_CONFIG_HOME" && find . -type f -exec sha256sum {} + | sort)
[ "$stored_before" = "$stored_after" ] || fail "the stored settings changed: $stored_after"
echo "ok"
