#!/usr/bin/env bash
# A gift file from another player opened from the desktop (`gio open`, as a file manager
# does) while the island runs: the first start has registered the gift type for the user,
# the desktop starts a second Nimbrel, which hands the file to the running island; the
# island opens its gift sheet with the gift, and a click on "Receive Pokémon" adds the
# species to this player's save.
# Usage: pokemon_gift.sh <path to Nimbrel> [<folder for the screenshots>]
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"

source "$here/common.sh"
e2e_enter xvfb "$@"

shot() { [ -z "$shots" ] || import -window root "$shots/pokemon-gift-$1.png" 2>/dev/null || true; }
fail() {
    echo "FAIL: $*"
    shot fail
    echo "--- log:"
    cat "$work/log" 2>/dev/null || true
    exit 1
}
[ -z "$shots" ] || mkdir -p "$shots"
save="$XDG_DATA_HOME/Nimbrel/Pokemon/collection.v1.json"
field() { /usr/bin/python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print($1)" "$save"; }

# The friend: another temporary home whose player writes the gift file. Its content is what
# the friend's game writes for this player's code, so the island of this home is started
# first to learn its code.
e2e_defaults '{"welcome.seen.v1": true, "settings.v1": {"pokemonEnabled": true}}'
xsetroot -solid '#3060a0'
"$nimbrel" >"$work/log" 2>&1 &
pid=$!
pids+=("$pid")
e2e_wait_ready "sẵn sàng trên" "the island did not start"
wait_for test -f "$save" || fail "no save file"
code=$(field 'd["gifts"]["playerCode"]')
[ -n "$code" ] || fail "no player code"

friend="$work/friend"
mkdir -p "$friend/Downloads"
gift="$friend/Downloads/pokemon-25-gift.pokegift"
printf '{"createdAt":750000000.5,"formatVersion":1,"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","pokemon":{"shiny":false,"speciesID":25},"recipient":"%s","sender":"PK-0123-4567-89AB-CDEF"}' \
    "$code" >"$gift"

# The first start registered the type and an entry that takes the file.
wait_for test -f "$XDG_DATA_HOME/mime/packages/nimbrel-pokemon-gift.xml" || fail "the gift type was not registered"
wait_for test -f "$XDG_DATA_HOME/mime/mime.cache" || fail "the mime database was not updated"
grep -q "MimeType=application/vnd.nimbrel.pokemon-gift+json;" \
    "$XDG_DATA_HOME/applications/nimbrel.desktop" || fail "no menu entry for gift files"
type=$(gio info -a standard::content-type "$gift" | sed -n 's/.*standard::content-type: //p')
[ "$type" = "application/vnd.nimbrel.pokemon-gift+json" ] || fail "the desktop sees the file as $type"

gio open "$gift" >"$work/open" 2>&1 || fail "gio open failed: $(cat "$work/open")"
wait_for grep -q "a gift file is shown for preview" "$work/log" || fail "the gift did not reach the island"
# Keep the island open under the pointer while the sheet is looked at.
move 960 12
sleep 1.5
shot sheet
[ "$(field 'len(d["gifts"]["received"])')" = 0 ] || fail "accepted before the click"

# The receive button is the lowest wide accent-coloured (#7AE6C4) area of the open island
# (the footer's small dot for the wild Pokémon has that colour too); on a
# loaded machine the sheet can take a while to come up.
spot=""
for _ in $(seq 120); do
    import -window root "$work/screen.png"
    spot=$(convert "$work/screen.png" -crop 900x600+510+0 +repage -depth 8 txt:- 2>/dev/null |
        awk -F'[:,() ]+' 'NR > 1 && ($3 - 122)^2 < 20 && ($4 - 230)^2 < 20 && ($5 - 196)^2 < 20 { n[$2]++; sx[$2] += $1 } END { y = -1; for (r in n) if (n[r] >= 40 && r + 0 > y) y = r + 0; if (y >= 0) printf "%d %d\n", sx[y] / n[y] + 510, y - 6 }')
    [ -n "$spot" ] && break
    move 960 12
    sleep 0.5
done
[ -n "$spot" ] || fail "no receive button on screen"
read -r bx by <<<"$spot"
xdotool mousemove "$bx" "$by" click 1
# The save is read again on every look: the program writes it shortly after the click.
received() { [ "$(field 'len(d["gifts"]["received"])' 2>/dev/null)" = 1 ]; }
wait_for received || fail "the click did not accept the gift"
sleep 0.5
shot accepted
[ "$(field 'sum(c["count"] for c in d["caught"] if c["pokemon"]["speciesID"] == 25)')" = 1 ] ||
    fail "the save holds no Pikachu"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "ok: gio open reached the island, the sheet showed the gift and accepting saved it"
