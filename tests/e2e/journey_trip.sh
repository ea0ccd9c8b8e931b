#!/usr/bin/env bash
# A trip that has come back, claimed in the running program: a save prepared by the game's
# own store (Bulbasaur sent to the forest three hours ago) is put in place; the island is
# opened on its Pokémon tab, the Pokédex's journey section and its trips page; a click on the
# claim button pays the reward, and the save file then shows the balls, berries, candy (and
# the egg, when the reward has one) and no trip.
# The program tells no one where its buttons are, so they are found on screenshots: the
# header's tab texts, the Pokédex's section chips at the right end of its header, the page
# switcher's row of capsules, and the claim button's accent colour (#7AE6C4).
# Usage: journey_trip.sh <path to Nimbrel> <path to nimbrel_journey_save> [<folder for the screenshots>]
set -euo pipefail
nimbrel="$1"
writer="$2"
shots="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_require xdotool import convert
e2e_enter xvfb "$@"

shot() { [ -z "$shots" ] || import -window root "$shots/journey-trip-$1.png" 2>/dev/null || true; }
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
trip_claimed() { [ "$(field '"expedition" in d["adventure"]')" = False ]; }

"$writer" "$save" || fail "the save could not be prepared"
[ "$(field '"expedition" in d["adventure"]')" = True ] || fail "the prepared save has no trip"
great=$(field 'd["adventure"]["expedition"]["reward"]["greatBalls"] + d["ballInventory"].get("great", 0)')
berries=$(field 'd["adventure"]["expedition"]["reward"]["berries"] + d["adventure"]["berries"]')
eggs=$(field '(1 if "egg" in d["adventure"]["expedition"]["reward"] else 0) + len(d["adventure"]["eggs"])')

e2e_defaults '{"settings.v1": {"language": "en", "musicEnabled": false, "weatherEnabled": false, "pokemonWidgetEnabled": false, "pokemonEnabled": true, "lyricsEnabled": false, "fileTrayEnabled": false}, "welcome.seen.v1": true}'
xsetroot -solid '#3060a0'
"$nimbrel" >"$work/log" 2>&1 &
app=$!
pids+=("$app")
e2e_wait_ready "sẵn sàng trên" "not ready"

# Pixels of the root window in a rectangle, one "x y r g b" line each (x, y on the screen).
pixels() { # left top width height
    import -window root -crop "$3x$4+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
        awk -F'[:,() ]+' -v l="$1" -v t="$2" 'NR > 1 { print $1 + l, $2 + t, $3, $4, $5 }'
}
# The middle of the lowest band, in the island's content below its header, where at least
# `$1` pixels of a row have the accent colour: "x y", or nothing.
accent_spot() {
    pixels 560 100 800 500 |
        awk -v need="$1" '($3 - 122)^2 < 30 && ($4 - 230)^2 < 30 && ($5 - 196)^2 < 30 { n[$2]++; sx[$2] += $1 }
            END { y = -1; for (r in n) if (n[r] >= need && r + 0 > y) y = r + 0
                  if (y >= 0) printf "%d %d\n", sx[y] / n[y], y - 6 }'
}

# Open the island under the pointer and choose its Pokémon tab: the second run of bright
# text in the header's band, from just inside the island's left edge. The island grows and
# its header fades in: the tab is looked for once the header stays put.
pokemon_tab_x() {
    pixels 560 9 400 14 | awk '{ g = ($3 + $4 + $5) / 3; if (g > top[$1] + 0) top[$1] = g
                                 if (!($1 in low) || g < low[$1]) low[$1] = g }
        END { for (x = 560; x < 960 && !(low[x] < 25); x++) {}
              for (x += 12; x < 960; x++) { bright = top[x] > 90
                  if (bright && !run) { runs++; s = x; run = 1 }
                  if (bright) e = x
                  if (!bright && run && x - e > 10) { if (runs == 2) { print int((s + e) / 2); exit } run = 0 } } }'
}
move 960 700
glide 960 700 960 4
tab=$(e2e_at_rest 2 120 pokemon_tab_x) || fail "no Pokémon tab in the island's header"
glide 960 4 "$tab" 16
xdotool click 1

# The Pokédex's section chips end its header row at the right; the journey's chip is the
# last one. The current chip (the collection) shows the accent colour: its row is the
# header's; in that row, the last bright pixel inside the island's black ends the journey
# chip's title.
chip_spot() {
    pixels 960 45 400 50 | awk '
        ($3 - 122)^2 < 30 && ($4 - 230)^2 < 30 && ($5 - 196)^2 < 30 { n[$2]++ }
        { g[$2, $1] = ($3 + $4 + $5) / 3 }
        END { y = -1; best = 0; for (r in n) if (n[r] > best) { best = n[r]; y = r + 0 }
              if (y < 0) exit
              for (x = 1359; x > 960 && g[y, x] >= 20; x--) {}
              for (; x > 960 && g[y, x] <= 70; x--) {}
              if (x > 960) printf "%d %d\n", x - 25, y }'
}
# The Pokémon pane is made and slides in: the chips are read once they stay put.
chip=$(e2e_at_rest 2 120 chip_spot) || fail "no section chips in the Pokédex's header"
read -r cx cy <<<"$chip"
glide "$tab" 16 "$cx" "$cy"
xdotool click 1

# The page switcher: a row of five capsules filled with white at 0.035 (0.13 for the page
# shown); the trips page is the last. Its band is the first one, from the top, where most
# of a row has that faint fill; the last run of it in that row is the trips button.
switcher_spot() {
    pixels 560 90 800 220 | awk '
        $3 == $4 && $4 == $5 && $3 >= 7 && $3 <= 11 {
            n[$2]++; if ($1 - last[$2] > 3) start[$2] = $1; last[$2] = $1 }
        END { for (r = 90; r < 310; r++) if (n[r] >= 300) { y = r + 12; break }
              if (y && last[y]) printf "%d %d\n", (start[y] + last[y]) / 2, y }'
}
# The journey's chip is the current one (its symbol in the accent colour) once the click has
# been taken: until then the collection may still be on the screen.
journey_switcher() {
    pixels $((cx - 60)) $((cy - 8)) 85 17 |
        awk '($3 - 122)^2 < 30 && ($4 - 230)^2 < 30 && ($5 - 196)^2 < 30 { n++ }
             END { exit !(n >= 3) }' && switcher_spot
}
switcher=$(e2e_at_rest 2 120 journey_switcher) || fail "the journey screen shows no page switcher"
shot journey
read -r px py <<<"$switcher"
glide "$cx" "$cy" "$px" "$py"
xdotool click 1
# Out of the way, down into the page's empty lower half: the page that opens may put a button
# with a help tip under the pointer, and the tip would cover the capsules looked at below.
glide "$px" "$py" "$px" $((py + 250))

# The claim button is the lowest wide accent-coloured area of the trips page (the track
# above it is accent too, but higher); the returned trip has it enabled.
# The trips page is shown once its capsule has the brighter fill (a row of it just under
# the capsule's top edge, clear of its title): until then the first page, whose buttons are
# accent-coloured too, may still be on the screen.
trips_spot() {
    pixels $((px - 10)) $((py - 9)) 21 1 |
        awk '$3 == $4 && $4 == $5 && $3 >= 30 && $3 <= 36 { n++ } END { exit !(n >= 15) }' &&
        accent_spot 20
}
spot=$(e2e_at_rest 2 120 trips_spot) || fail "no claim button on the trips page"
shot trips
[ "$(field '"expedition" in d["adventure"]')" = True ] || fail "the trip was claimed before the click"
read -r bx by <<<"$spot"
glide "$px" "$py" "$bx" "$by"
xdotool click 1
e2e_until 120 trip_claimed || fail "the click did not claim the trip"
shot claimed

[ "$(field 'd["ballInventory"].get("great", 0)')" = "$great" ] || fail "the Great Balls were not paid"
[ "$(field 'd["adventure"]["berries"]')" = "$berries" ] || fail "the berries were not paid"
[ "$(field 'len(d["adventure"]["eggs"])')" = "$eggs" ] || fail "the egg was not paid"
[ "$(field 'd["adventure"]["candy"].get(str(d["expansion"]["tripEvent"]["family"]), 0)')" -gt 0 ] ||
    fail "no candy for the leader's family"
[ "$(field 'd["adventure"]["tripsCompleted"]')" = 1 ] || fail "the trip was not counted"

kill -TERM "$app"
wait "$app" || fail "quit with status $?"
echo "ok: the returned trip was claimed from the journey screen and its rewards saved"
