#!/usr/bin/env bash
# The wild encounter panel follows the screens: on two screens (Xorg's dummy driver) the
# panel appears on the screen under the pointer; when that screen shrinks (xrandr gives it a
# smaller mode) the panel moves inside its new area; when the pointer is on the other screen
# and the first changes back, the panel moves to the screen under the pointer; when that
# screen is switched off, the panel lands on the one that is left.
# Usage: pokemon_screens.sh <path to Nimbrel> [<folder for the screenshots>]
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_enter dual "$@"

shot() { [ -z "$shots" ] || import -window root "$shots/pokemon-screens-$1.png" 2>/dev/null || true; }
fail() {
    echo "FAIL: $*"
    shot fail
    echo "--- log:"
    cat "$work/log" 2>/dev/null || true
    exit 1
}
panel() { xdotool search --onlyvisible --name "^Nimbrel Pokémon$" 2>/dev/null | head -1 || true; }
# The panel's geometry as X Y (top-left corner).
where() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$X $Y"; }
# Waits until the panel lies inside the rectangle left top right bottom, 18 px clear of it.
inside() {
    local l=$1 t=$2 r=$3 b=$4 x y
    for _ in $(seq 300); do
        read -r x y < <(where "$wid")
        if [ "$x" -ge $((l + 18)) ] && [ $((x + 120)) -le $((r - 18)) ] &&
            [ "$y" -ge $((t + 18)) ] && [ $((y + 100)) -le $((b - 18)) ]; then
            return 0
        fi
        sleep 0.2
    done
    echo "panel at $x,$y, not inside $l,$t–$r,$b"
    return 1
}
moves_seen() { grep -c "Pokemon: the screens changed; the wild encounter moves" "$work/log" || true; }

e2e_defaults '{"settings.v1": {"language": "en"}, "welcome.seen.v1": true}'
xsetroot -solid '#3060a0'

"$nimbrel" >"$work/log" 2>&1 &
pids+=($!)
e2e_wait_ready "sẵn sàng trên 2 màn hình" "Nimbrel did not come up on two screens"

# The user is present on the first screen until the panel shows.
wid=""
for i in $(seq 40); do
    move $((880 + (i % 5) * 20)) 500
    sleep 0.5
    wid=$(panel)
    [ -n "$wid" ] && break
done
[ -n "$wid" ] || fail "no wild encounter panel within 20 s"
inside 0 0 1280 800 || fail "the panel is not on the screen under the pointer"
shot first

# The first screen shrinks to 1024 × 600 under the pointer: the panel moves inside it.
before=$(moves_seen)
xrandr --newmode 1024x600 49.00 1024 1072 1168 1312 600 603 613 624 -hsync +vsync
xrandr --addmode DUMMY0 1024x600
xrandr --output DUMMY0 --mode 1024x600
for _ in $(seq 600); do [ "$(moves_seen)" -gt "$before" ] && break; sleep 0.1; done
[ "$(moves_seen)" -gt "$before" ] || fail "no move after the screen changed size"
inside 0 0 1024 600 || fail "the panel did not follow the smaller screen"
shot smaller

# With the pointer on the second screen, the first one changes back: the panel moves to the
# screen under the pointer.
move 1700 400
xrandr --output DUMMY0 --mode 1280x800
inside 1280 0 2560 800 || fail "the panel did not move to the screen under the pointer"
shot second

# The second screen goes: the panel lands on the first.
xrandr --output DUMMY1 --off
move 600 400
inside 0 0 1280 800 || fail "the panel did not come back to the remaining screen"
shot remaining
echo "ok: the encounter panel followed the screens"
