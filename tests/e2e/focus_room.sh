#!/usr/bin/env bash
# The focus room of the running program: Alt+Super+F opens it full screen on the main
# screen (the window manager's fullscreen state is set), Escape closes it, and the hot key
# toggles it; there is never more than one room window.
# Usage: focus_room.sh <path to Nimbrel>
set -euo pipefail
nimbrel="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_require xdotool xprop
e2e_enter xvfb "$@"

e2e_defaults '{"settings.v1": {"musicEnabled": false, "weatherEnabled": false, "focusToolEnabled": true}, "welcome.seen.v1": true}'

"$nimbrel" >"$work/log" 2>&1 &
app=$!
pids+=("$app")
e2e_wait_ready "sẵn sàng trên" "not ready"

rooms() { xdotool search --onlyvisible --name '^Nimbrel Focus$' 2>/dev/null | wc -l; }
opened() { grep -c "Focus: room open" "$work/log" || true; }
closed() { grep -c "Focus: room closed" "$work/log" || true; }

move 960 600
xdotool key super+alt+f
wait_for eval '[ "$(opened)" -eq 1 ]' || fail "Alt+Super+F did not open the room"
wait_for eval '[ "$(rooms)" -eq 1 ]' || fail "no room window is shown"
room=$(xdotool search --onlyvisible --name '^Nimbrel Focus$' | head -1)
xprop -id "$room" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
    fail "the room is not full screen: $(xprop -id "$room" _NET_WM_STATE)"
geometry=$(xdotool getwindowgeometry "$room")
echo "$geometry" | grep -q "1920x1080" || fail "the room does not cover the screen: $geometry"

xdotool key Escape
wait_for eval '[ "$(closed)" -eq 1 ]' || fail "Escape did not close the room"
wait_for eval '[ "$(rooms)" -eq 0 ]' || fail "the room window stayed"

xdotool key super+alt+f
wait_for eval '[ "$(opened)" -eq 2 ]' || fail "the hot key did not open the room again"
[ "$(rooms)" -le 1 ] || fail "a second room window"
xdotool key super+alt+f
wait_for eval '[ "$(closed)" -eq 2 ]' || fail "the hot key did not close the room"

kill -TERM "$app"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "ok: the hot key opens the room full screen, Escape closes it, the hot key toggles it"
