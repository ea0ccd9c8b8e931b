#!/usr/bin/env bash
# A wild encounter end to end: on a fresh start the game writes its save file; while the
# pointer moves (the user is present) a wild Pokémon's panel appears on the desktop 5 to 15 s
# later; hovering it opens the information panel, a right click the ball menu (Escape closes
# it); a click on it throws a Poké Ball, and 3.2 s later the save file holds the attempt.
# When the throw catches (the roll is the game's own), the log tells of a first catch, the
# island peeks with the capture view, and the catch is in the save file.
# Usage: pokemon_encounter.sh <path to Nimbrel> [<folder for the screenshots>]
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_enter xvfb "$@"

save="$XDG_DATA_HOME/Nimbrel/Pokemon/collection.v1.json"
shot() { [ -z "$shots" ] || import -window root "$shots/pokemon-$1.png" 2>/dev/null || true; }
fail() {
    echo "FAIL: $*"
    shot fail
    echo "--- log:"
    cat "$work/log" 2>/dev/null || true
    exit 1
}
field() { # a top-level number of the save file
    /usr/bin/python3 -c "import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])" "$save" "$1"
}

e2e_defaults '{"settings.v1": {"language": "en"}, "welcome.seen.v1": true}'
xsetroot -solid '#3060a0'

"$nimbrel" >"$work/log" 2>&1 &
pids+=($!)
# The game starts once the island's first frame is shown.
e2e_wait_ready "sẵn sàng trên" "Nimbrel did not come up"
wait_for test -f "$save" || fail "no save file after the first start"
[ "$(field version)" = 10 ] || fail "the save file is not version 10"

# The user is present: the pointer moves (away from the island) until the panel shows.
wid=""
for i in $(seq 40); do
    move $((300 + (i % 5) * 40)) 700
    sleep 0.5
    wid=$(xdotool search --onlyvisible --name "^Nimbrel Pokémon$" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
done
[ -n "$wid" ] || fail "no wild encounter panel within 20 s"
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 120 ] && [ "$HEIGHT" = 100 ] || fail "panel is ${WIDTH}x${HEIGHT}, not 120x100"
shot panel

attempts_before=$(field attempts)
# What appeared: a Pokémon, or a Mega Stone (a stone has no information panel or ball menu).
logged() { grep -q "$1" "$work/log"; }
wait_for bash -c 'grep -q "Pokemon: a wild Pokémon appears\|Pokemon: a Mega Stone appears" "$0"' \
    "$work/log" || fail "the log does not say what appeared"
move $((X + 60)) $((Y + 50))
visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
if logged "Pokemon: a wild Pokémon appears"; then
    # Hovering opens the information panel beside it; a right click opens the ball menu,
    # which Escape closes although no window of Nimbrel has the keyboard focus.
    wait_for visible "^Nimbrel Pokémon info$" || fail "hovering opened no information panel"
    shot info
    xdotool click 3
    wait_for visible "^Nimbrel Pokémon balls$" || fail "a right click opened no ball menu"
    shot menu
    xdotool key Escape
    wait_for bash -c '! xdotool search --onlyvisible --name "^Nimbrel Pokémon balls$" >/dev/null 2>&1' ||
        fail "Escape left the ball menu open"
    move $((X + 60)) $((Y + 50))
    wait_for visible "^Nimbrel Pokémon info$" || fail "the information panel did not come back"
else
    echo "a Mega Stone appeared: no information panel or ball menu to try"
fi
xdotool click 1
# The throw's result is saved 3.2 s after the click: an attempt, or the stone collected.
saved() {
    /usr/bin/python3 -c "
import json, sys
d = json.load(open(sys.argv[1]))
sys.exit(0 if d['attempts'] > int(sys.argv[2]) or len(d['megaStones']) > 0 else 1)" \
        "$save" "$attempts_before" 2>/dev/null
}
wait_for saved || fail "the throw left no attempt in the save file"
shot result
stones=$(/usr/bin/python3 -c "import json,sys; print(len(json.load(open(sys.argv[1]))['megaStones']))" "$save")
attempts=$(field attempts)
if [ "$stones" -gt 0 ]; then
    echo "the encounter was a Mega Stone: collected"
elif [ "$attempts" -le "$attempts_before" ]; then
    fail "the throw left no attempt in the save file"
elif grep -q "Pokemon: first catch of a variant" "$work/log"; then
    caught=$(/usr/bin/python3 -c "import json,sys; print(len(json.load(open(sys.argv[1]))['caught']))" "$save")
    [ "$caught" -ge 1 ] || fail "a first catch that the save file does not hold"
    echo "caught; the island peeked"
else
    escaped=$(field escaped)
    [ "$escaped" -ge 1 ] || fail "neither a catch nor an escape was saved"
    echo "the Pokémon escaped (the game's own roll); the attempt is saved"
fi
# The panel leaves 2.8 s after the result.
for _ in $(seq 300); do
    xdotool search --onlyvisible --name "^Nimbrel Pokémon$" >/dev/null 2>&1 || break
    sleep 0.2
done
xdotool search --onlyvisible --name "^Nimbrel Pokémon$" >/dev/null 2>&1 && fail "the panel stayed"
echo "ok: encounter panel, throw, result saved"
