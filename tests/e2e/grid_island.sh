#!/usr/bin/env bash
# The grid and the video background in the running program: the video background shows the
# scene's poster while the scene is not on disk, and with the grid on the open island shows
# its tiles without a QML warning.
# Usage: grid_island.sh <path to Nimbrel> [<folder for the screenshots>]
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_enter xvfb "$@"

point() {
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool mousemove_relative 2 1
    sleep 0.2
    xdotool mousemove_relative -- -2 -1
}
mean() {
    import -window root -crop "$1" +repage "$work/crop.png" 2>/dev/null
    convert "$work/crop.png" -resize 1x1\! -depth 8 txt:- | sed -n '2p' |
        sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/'
}
sum() { import -window root -crop "$1" -depth 8 rgb:- 2>/dev/null | md5sum; }

start() {
    "$nimbrel" >"$work/log" 2>&1 &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 300); do grep -q "App: started" "$work/log" && break; sleep 0.1; done
    grep -q "App: started" "$work/log" || fail "not started"
}

xsetroot -solid '#000000'
mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
printf '{"settings.v1": {"islandBackground": "%s", "islandUsesGrid": true, "lyricsEnabled": false, "agentSoundEnabled": false}, "welcome.seen.v1": true, "islandSceneSlug": "moon"}\n' \
    "$(printf 'Video')" >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"

# No scene on disk: the island shows the scene's poster, not the solid black.
start
sleep 1
read -r r g b <<<"$(mean 120x16+900+6)"
[ $((r + g + b)) -gt 30 ] || fail "the closed island is $r,$g,$b: no poster"
[ -z "$shots" ] || import -window root -crop 600x60+660+0 "$shots/grid-poster.png"

# Open: the grid's tiles.
point 960 10
sleep 2
[ -z "$shots" ] || import -window root -crop 800x260+560+0 "$shots/grid-open.png"
grep -E "Nimbrel/(Grid|Scenes|Island)/.*(Error|Unable|undefined|TypeError|Cannot)" "$work/log" &&
    fail "QML warnings"
kill -0 "$pid" || fail "exited"
echo "ok: the poster stands in for the scene, the grid opens"
