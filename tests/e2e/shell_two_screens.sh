#!/usr/bin/env bash
# The islands on two screens: one island per screen is logged, the pointer at the top centre
# opens the island (seen on screen and in where clicks go), moving away closes it, a click
# through the island window's transparent area reaches the window below, and turning one
# output off rebuilds the islands with one log line.
# Usage: shell_two_screens.sh <path to Nimbrel> [<folder for the screenshots>]
# Runs its own two-screen X server (Xorg with the dummy driver) with a compositor.
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"

source "$here/common.sh"
e2e_enter dual "$@"

# The first-run welcome has been seen.
e2e_defaults '{"welcome.seen.v1": true}'

# A coloured desktop, and a plain window under the first screen's island that reports the
# clicks it receives.
xsetroot -solid '#3060a0'
xev -geometry 600x400+340+0 -event button >"$work/xev" 2>&1 &
pids+=($!)
# Mapped before the islands, so they stack above it.
for _ in $(seq 600); do xdotool search --onlyvisible --name "Event Tester" >/dev/null 2>&1 && break; sleep 0.1; done

"$nimbrel" >"$work/log" 2>&1 &
pid=$!
pids+=($pid)
e2e_wait_ready "Nimbrel sẵn sàng trên 2 màn hình." "not ready on two screens"
grep -q "\[screen 0\] 'DUMMY0'" "$work/log" || fail "no island on DUMMY0"
grep -q "\[screen 1\] 'DUMMY1'" "$work/log" || fail "no island on DUMMY1"
[ "$(grep -c '\[screen ' "$work/log")" -eq 2 ] || fail "expected exactly two island lines"
# This server has no GPU behind it, though it offers DRI: Mesa draws on the CPU, so the
# islands draw with Qt Quick's software renderer, both on the GUI thread, never with two
# render threads through Mesa's rasteriser at once.
e2e_wait_log "App: the island draws with" "no line saying how the island draws"
grep "App: the island draws with Qt Quick's software renderer, basic render loop" "$work/log" \
    >/dev/null || fail "not drawn with the software renderer on the GUI thread: $(grep 'App: drawing with' "$work/log")"
sleep 1


shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }
# Waits up to 8 s for a command to succeed (a loaded machine redraws late).
is_black() { [ "$(pixel "$1" "$2")" = "0,0,0" ]; }
not_black() { ! is_black "$1" "$2"; }
# Whether a row of pixels (y, x from, x to) holds the grey of the selected tab's capsule
# (white at 16 % over the black island).
row_has_capsule() {
    import -window root -crop "$(($3 - $2))x1+$2+$1" -depth 8 txt:- 2>/dev/null |
        sed -n '2,$p' | sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/' |
        awk '$1 == $2 && $2 == $3 && $1 >= 30 && $1 <= 55 { found = 1 } END { exit !found }'
}

# Closed: the desktop window shows 120 px below the top centre.
move 640 400
sleep 0.6
wait_for not_black 640 120 || fail "island drawn open while closed ($(pixel 640 120))"
shot closed

# Pointer at the top centre of the first screen: that island opens, the other does not.
# Below the nook's widgets the open island is plain black; its tab header shows at the top
# left with the nook's tab selected.
move 640 2
wait_for is_black 640 190 || fail "island not open under the pointer ($(pixel 640 190))"
sleep 0.5
shot open
row_has_capsule 17 200 640 || fail "no tab header on the open island"
not_black 1920 120 || fail "the second screen's island opened too"
# While open, the island takes the clicks in its zone: the window below gets none.
: >"$work/xev"
xdotool click 1
sleep 0.3
! grep -q ButtonPress "$work/xev" || fail "a click on the open island reached the window below"

# Away from the island: it closes, and a click in the island window's transparent area
# reaches the window below.
move 640 300
wait_for not_black 640 190 || fail "island did not close"
sleep 0.5
shot closed-again
: >"$work/xev"
xdotool click 1
wait_for grep -q ButtonPress "$work/xev" || fail "the click did not pass through to the window below"

# One output off: one rebuild, one line.
xrandr --output DUMMY1 --off
wait_for grep -q "Màn hình thay đổi" "$work/log" || fail "no rebuild after the output went off"
sleep 1
[ "$(grep -c 'Màn hình thay đổi -> dựng lại' "$work/log")" -eq 1 ] ||
    fail "expected one rebuild line"
grep -q "Màn hình thay đổi -> dựng lại 1 notch" "$work/log" || fail "rebuild did not leave one island"

# A second start hands its files to the running one and ends at once; the gift reaches the
# game (which opens the island on its tab for a while, so this comes last).
touch "$work/friend.pokegift"
timeout 10 "$nimbrel" "$work/friend.pokegift" >"$work/second" 2>&1 || fail "second start failed"
grep -q "already running; handed over 1 file" "$work/second" || fail "second start did not hand over"
wait_for grep -q "a gift file was refused" "$work/log" || fail "the gift did not reach the game"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "ok: two islands, hover opens and closes, clicks pass through, one rebuild"
