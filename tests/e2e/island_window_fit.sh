#!/usr/bin/env bash
# The island's window is only as tall as the island needs: a strip at the top while the
# island is closed, tall enough for the open island while it is open, and a strip again
# once it has closed; the island draws the same in it (black inside its outline, not
# below it).
# Usage: island_window_fit.sh <path to Nimbrel>
set -euo pipefail
nimbrel="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_enter xvfb "$@"

e2e_defaults '{"welcome.seen.v1": true}'
xsetroot -solid '#3060a0'
move 960 700

# The island window's height as the X server has it.
window_height() {
    local id
    id=$(xdotool search --onlyvisible --name '^Nimbrel$' 2>/dev/null | head -1)
    [ -n "$id" ] || { echo 0; return; }
    xwininfo -id "$id" | awk '/Height:/ {print $2}'
}
# Waits up to 8 s for a command to succeed (a loaded machine redraws late).
is_black() { [ "$(pixel "$1" "$2")" = "0,0,0" ]; }
is_not_black() { ! is_black "$1" "$2"; }
height_between() { local h; h=$(window_height); [ "$h" -ge "$1" ] && [ "$h" -le "$2" ]; }

"$nimbrel" >"$work/log" 2>&1 &
pid=$!
pids+=("$pid")
e2e_wait_ready "sẵn sàng trên" "not ready"

# Closed: the 38-point island and the strip below it where the pointer's zone reaches.
wait_for height_between 60 120 || fail "closed, the window is $(window_height) high"
wait_for is_black 960 10 || fail "the closed island does not show ($(pixel 960 10))"

# Open: room for the open island (216 high by default), not the whole 560.
move 960 2
wait_for height_between 250 400 || fail "open, the window is $(window_height) high"
wait_for is_black 960 205 || fail "the island did not open ($(pixel 960 205))"
sleep 1 # the spring settles
[ "$(pixel 960 205)" = "0,0,0" ] || fail "the open island is cut short ($(pixel 960 205))"

# Closed again: the strip once the island has come to rest.
move 960 700
wait_for height_between 60 120 || fail "closed again, the window is $(window_height) high"
wait_for is_not_black 960 205 || fail "the island still shows below its closed outline"
echo "ok: the window follows the island closed, open and closed again"
