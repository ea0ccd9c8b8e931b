#!/usr/bin/env bash
# The desktop pet in the running program, with a fresh home and no network: a bundled pack in
# the pets folder, laid there as the store's install writes it, is the island pet; it walks
# along the closed island (two looks apart show its pixels elsewhere) and turns back at the
# end of its walk. With the music visualiser set to the pet and a track
# playing, the pet shows at the closed island's right end.
# Usage: pet_island.sh <path to Nimbrel> [<folder for the screenshots>]
# Runs on its own Xvfb display with a compositor and a private session bus.
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_enter xvfb "$@"

slug=ember-cat
bundle="$here/../../resources/pets/curated/$slug"
# The closed island's band: the pet walks inside it, on black.
band_w=340
band_h=40
band_x=780

# The pet's pixels in the band: the cat's orange fur, a colour neither the island's black,
# its white clock and symbols (with their coloured text fringes) nor the grey desktop have.
# Prints "count min_x max_x mean_x" (x in the band).
pet_extent() { # [image]
    local src="${1:-}"
    if [ -z "$src" ]; then
        import -window root -crop "${band_w}x${band_h}+${band_x}+0" +repage -depth 8 txt:- 2>/dev/null
    else
        convert "$src" -depth 8 txt:- 2>/dev/null
    fi | sed -n '2,$p' |
        sed -E 's/^([0-9]+),([0-9]+):[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \3 \4 \5/' |
        awk '$2 > 200 && $3 > 100 && $3 < 170 && $4 < 100 { c[$1]++; if ($1 > w) w = $1 }
             # The pet is the heaviest run of such columns; a lone column is a text fringe.
             END {
                 for (x = 0; x <= w + 3; x++) {
                     if (c[x] > 0) { if (!run) { lo = x; run = 1; n = 0; m = 0 } n += c[x]; m += x * c[x]; hi = x; gap = 0 }
                     else if (run && ++gap > 2) {
                         if (n > bn) { bn = n; blo = lo; bhi = hi; bm = m / n }
                         run = 0
                     }
                 }
                 printf "%d %d %d %.1f\n", bn, blo, bhi, bm
             }'
}

# A look at the band, saved, with the pet's middle in it.
snap() { # file
    import -window root -crop "${band_w}x${band_h}+${band_x}+0" +repage "$1"
}

mkdir -p "$XDG_CONFIG_HOME/Nimbrel" "$XDG_DATA_HOME/Nimbrel/pets/$slug"
# What choosing a bundled pet leaves behind: its manifest and sheet, byte for byte from the
# bundle, in a folder named by its id, and the selection in the defaults.
cp "$bundle/pet.json" "$bundle/sheet.png" "$XDG_DATA_HOME/Nimbrel/pets/$slug/"
# No network: the weather's fetches go to a closed port.
export NIMBREL_WEATHER_LOOPBACK_PORT=9

# Starts the program with the island pet on or off; the walk at the fastest pace the pane
# offers, so the turn comes within a reasonable wait.
start() { # true|false
    printf '{"settings.v1": {"language": "en", "petEnabled": %s, "petSpeed": 1.75, "compactVisualizer": "Thú ảo", "agentSoundEnabled": false, "lyricsEnabled": false}, "petSelectedSlug": "%s", "welcome.seen.v1": true}\n' \
        "$1" "$slug" >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
    "$nimbrel" >"$work/log" 2>&1 &
    pid=$!
    pids+=("$pid")
    e2e_wait_ready "Nimbrel sẵn sàng trên" "not started"
}
stop() {
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "exit status $status"
    grep -E "Nimbrel/Pets/.*(Error|Unable|undefined|TypeError|Cannot)" "$work/log" && fail "QML warnings"
    return 0
}

start true

# The pet shows on the closed island.
ext=""
for _ in $(seq 300); do
    ext=$(pet_extent)
    [ "${ext%% *}" -gt 8 ] && break
    sleep 0.2
done
[ "${ext%% *}" -gt 8 ] || fail "no pet on the closed island ($ext)"
[ -z "$shots" ] || import -window root -crop 800x60+560+0 "$shots/pet-closed.png"

# It walks: its left edge moves between two looks. The first look is taken while it walks to
# the right (the walk starts at the left end), the second after the turn, walking left.
centre() { awk '{ print int(($2 + $3) / 2) }' <<<"$1"; }
snap "$work/a.png"
a=$(pet_extent "$work/a.png")
moved=""
for _ in $(seq 300); do
    sleep 0.2
    b=$(pet_extent)
    if [ "${b%% *}" -gt 8 ] && [ "$(centre "$b")" -ne "$(centre "$a")" ]; then moved=1; break; fi
done
[ -n "$moved" ] || fail "the pet stands still ($a, then $b)"
echo "walking: $a, then $b"

# The turn: the pet's middle, having gone right, comes back left by a clear step.
right=$(centre "$a")
turned=""
prev=$right
for _ in $(seq 600); do
    e=$(pet_extent)
    if [ "${e%% *}" -gt 8 ]; then
        c=$(centre "$e")
        [ "$c" -gt "$right" ] && right=$c
        if [ "$c" -lt $((right - 12)) ] && [ "$c" -lt "$prev" ]; then turned=1; break; fi
        prev=$c
    fi
    sleep 0.1
done
[ -n "$turned" ] || fail "the walk did not turn within a minute (right end at $right)"
snap "$work/b.png"
b=$(pet_extent "$work/b.png")
[ -z "$shots" ] || cp "$work/b.png" "$shots/pet-turned.png"
echo "turned: right end $right, now $b"

# Which way the pet faces is checked by the unit tables of the walk (tests/Pets); from
# screenshots the walk's own frames make it too uncertain to judge.

stop

# The music visualiser, with the island pet off so no walking pet stands in its place: no pet
# at the closed island's right end while nothing plays; the pet there while a track plays.
start false
viz() { import -window root -crop 110x34+1045+0 +repage "$work/viz.png" && pet_extent "$work/viz.png"; }
v=$(viz)
[ "${v%% *}" -lt 5 ] || fail "pet pixels at the visualiser's place before any music ($v)"
sox -n -r 44100 -c 2 --add-comment "TITLE=Test Tone" --add-comment "ARTIST=Test Artist" \
    "$work/tone.ogg" synth 120 sine 440 vol 0.3
mpv --no-video --ao=null --no-terminal "$work/tone.ogg" &
pids+=($!)
for _ in $(seq 600); do grep -q "Test Tone" <(playerctl metadata title 2>/dev/null) && break; sleep 0.1; done
shown=""
for _ in $(seq 300); do
    v=$(viz)
    if [ "${v%% *}" -gt 8 ]; then shown=1; break; fi
    sleep 0.2
done
[ -z "$shots" ] || import -window root -crop 800x60+560+0 "$shots/pet-visualiser.png"
[ -n "$shown" ] || fail "no pet visualiser while the track plays ($v)"
stop
echo "ok: the bundled pet walked along the closed island, turned back, and played as the music visualiser"
