#!/usr/bin/env bash
# The lock key in screensaver mode on two screens (Xorg's dummy driver): the clock covers
# both screens, a key pressed after the first half second brings the desktop back on both;
# shown again, a click ends it too.
# Usage: screensaver_screens.sh <path to Nimbrel> [<folder for the screenshots>]
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_require xdotool import
e2e_enter dual "$@"

shot() { [ -z "$shots" ] || import -window root "$shots/screensaver-$1.png" 2>/dev/null || true; }
fail() {
    echo "FAIL: $*"
    shot fail
    echo "--- log:"
    cat "$work/log" 2>/dev/null || true
    exit 1
}

xsetroot -solid '#3060a0'
e2e_defaults '{"settings.v1": {"lockTriggerMode": "Màn hình chờ", "musicEnabled": false, "weatherEnabled": false}, "welcome.seen.v1": true}'

"$nimbrel" >"$work/log" 2>&1 &
app=$!
pids+=("$app")
e2e_wait_ready "Nimbrel sẵn sàng trên 2 màn hình." "not ready on two screens"
move 640 500

# A point low on each screen, away from the clock's digits and the islands.
covered() { [ "$(pixel 100 700)" = "0,0,0" ] && [ "$(pixel 1380 700)" = "0,0,0" ]; }
uncovered() { [ "$(pixel 100 700)" != "0,0,0" ] && [ "$(pixel 1380 700)" != "0,0,0" ]; }
wait_for uncovered || fail "the desktop is not showing at the start ($(pixel 100 700), $(pixel 1380 700))"

# A key pressed while the program makes its grabs again (the keyboard mapping can change
# just after start) reaches nobody: press again until the program says it heard the key.
for _ in 1 2 3; do
    xdotool key ctrl+super+l
    for _ in $(seq 600); do grep -q "Hotkeys: pressed" "$work/log" && break; sleep 0.1; done
    grep -q "Hotkeys: pressed" "$work/log" && break
done
grep -q "Hotkeys: pressed" "$work/log" || fail "the hot key was not heard"
for _ in $(seq 600); do covered && break; sleep 0.1; done
covered || fail "the screensaver did not cover both screens ($(pixel 100 700), $(pixel 1380 700))"
shot shown
# Past the half second of arming, any key ends it.
sleep 1
xdotool key a
wait_for uncovered || fail "a key did not end the screensaver ($(pixel 100 700), $(pixel 1380 700))"
shot dismissed

xdotool key ctrl+super+l
wait_for covered || fail "the screensaver did not come back"
sleep 1
move 1600 400
xdotool click 1
wait_for uncovered || fail "a click did not end the screensaver"
kill -TERM "$app"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "ok"
