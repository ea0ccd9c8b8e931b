#!/usr/bin/env bash
# The island without a compositing manager: its window is clipped to the island's outline,
# so the collapsed island shows at the top centre and the desktop shows everywhere else
# (no black slab); the clip follows the island as it opens under the pointer and closes.
# Then a compositing manager starts: the island switches to drawing with transparency
# without a restart, and the hover checks still hold; when it stops, the clip comes back.
# Usage: shell_no_compositor.sh <path to Nimbrel> [<folder for the screenshots>]
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_enter_without_compositor xvfb "$@"

e2e_defaults '{"welcome.seen.v1": true}'
desktop="48,96,160"
xsetroot -solid '#3060a0'
move 960 700

shot() { [ -z "$shots" ] || import -window root "$shots/no-compositor-$1.png"; }
# Waits up to 8 s for a command to succeed (a loaded machine redraws late).
is_desktop() { [ "$(pixel "$1" "$2")" = "$desktop" ]; }
is_black() { [ "$(pixel "$1" "$2")" = "0,0,0" ]; }
# The colours of the given x,y points as "r,g,b" lines, from one screenshot.
colours() {
    local p format=""
    for p in "$@"; do
        format+="%[fx:int(255*p{$p}.r+0.5)],%[fx:int(255*p{$p}.g+0.5)],%[fx:int(255*p{$p}.b+0.5)]\n"
    done
    import -window root png:- 2>/dev/null | convert - -format "$format" info:
}
# All the given points show the desktop.
all_desktop() { [ -z "$(colours "$@" | grep -vxF "$desktop")" ]; }
# None is black: under a compositing manager, which paints the desktop in its own colour.
none_black() { ! colours "$@" | grep -xF "0,0,0" >/dev/null; }
# Below and beside the island, inside its 1038 × 560 window (x 441–1479, y 0–560); the
# open island is 884 × 216 (x 518–1402).
around_closed=(960,120 960,300 960,540 460,10 700,10 1220,10 1460,10 700,200 1220,400)
around_open=(960,300 960,540 460,10 480,120 1440,120 1460,300)

"$nimbrel" >"$work/log" 2>&1 &
pid=$!
pids+=("$pid")
e2e_wait_ready "sẵn sàng trên" "not ready"
grep -q "Island: no compositing manager; each island window is clipped" "$work/log" ||
    fail "the mode without a compositor was not logged"

# Collapsed: the island (black inside its outline) at the top centre, the desktop around.
wait_for all_desktop "${around_closed[@]}" || fail "a black slab around the closed island"
is_black 960 10 || fail "the collapsed island does not show ($(pixel 960 10))"
is_black 870 2 || fail "the collapsed island's left part does not show ($(pixel 870 2))"
shot closed

# Open under the pointer: the clip grows with the island; below and beside it the desktop.
move 960 2
wait_for is_black 960 205 || fail "the island did not open ($(pixel 960 205))"
sleep 0.8 # the spring settles
# Wide: black near both of its walls.
is_black 810 30 || fail "the open island is clipped short ($(pixel 810 30))"
is_black 1370 100 || fail "the open island is clipped short ($(pixel 1370 100))"
all_desktop "${around_open[@]}" || fail "a black slab around the open island"
shot open

# Closed again: the clip shrinks back.
move 960 700
wait_for is_desktop 960 205 || fail "the clip did not follow the closing island ($(pixel 960 205))"
wait_for all_desktop "${around_closed[@]}" || fail "a black slab after closing"
is_black 960 10 || fail "the collapsed island is gone after closing ($(pixel 960 10))"

# A compositing manager starts: the island switches over live.
xcompmgr >/dev/null 2>&1 &
pids+=($!)
wait_for grep -q "Island: drawn with transparency" "$work/log" ||
    fail "the compositor's start was not noticed"
wait_for none_black "${around_closed[@]}" || fail "the desktop does not show with the compositor"
move 960 2
wait_for is_black 960 205 || fail "with the compositor the island did not open ($(pixel 960 205))"
shot composited-open
move 960 700
wait_for none_black 960,205 || fail "with the compositor the island did not close"

# It stops: the clip is back.
kill "${pids[-1]}"
unset 'pids[-1]'
clipped_again() { [ "$(grep -c "Island: no compositing manager" "$work/log")" -ge 2 ]; }
wait_for clipped_again || fail "the compositor's end was not noticed"
# The X server repaints what the compositor covered; on a loaded machine that can take a
# while.
for _ in $(seq 3); do wait_for all_desktop "${around_closed[@]}" && break; done
all_desktop "${around_closed[@]}" ||
    fail "a black slab after the compositor ended ($(colours "${around_closed[@]}" | tr '\n' ' '))"
is_black 960 10 || fail "the collapsed island does not show after the compositor ended"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "ok: clipped to the island without a compositor, following open and close; switches live both ways"
