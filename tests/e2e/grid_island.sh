#!/usr/bin/env bash
# The grid and the video background in the running program: the video background shows the
# scene's poster while the scene is not on disk, and with the grid on the open island shows
# its tiles without a QML warning; once the scene's file is there (a clip generated with
# ffmpeg's test source, its hues turning), the island plays it: pictures of the closed
# island a second apart differ.
# Usage: grid_island.sh <path to Nimbrel> [<folder for the screenshots>]
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_enter xvfb "$@"

start() {
    # Emptied here, not by the background job's redirection, which may come only after the
    # wait below has read the last start's lines.
    : >"$work/log"
    "$nimbrel" >>"$work/log" 2>&1 &
    pid=$!
    pids+=("$pid")
    e2e_wait_log "App: started" "not started"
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

# The scene on disk, as a finished download leaves it: the island plays it. The first
# frame can take a while on a loaded machine (the island's first frame comes first).
kill "$pid"
wait "$pid" 2>/dev/null || true
mkdir -p "$XDG_DATA_HOME/Nimbrel/island-scenes"
# The test source's hues turning: every pixel of the picture changes from frame to frame
# (its plain colour bars alone would stand still in the band the island shows).
ffmpeg -v error -y -f lavfi -i "testsrc=duration=4:size=320x180:rate=30,hue=h=t*90" \
    -c:v libx264 -pix_fmt yuv420p -an -f mov \
    "$XDG_DATA_HOME/Nimbrel/island-scenes/vid-moon.mov" || fail "no test clip"
xdotool mousemove 200 700
start
# Moving means three changes in a row: the island appearing, or the poster giving way to
# the video, is one change followed by none.
changes=0
previous=""
deadline=$((SECONDS + 90))
while [ "$changes" -lt 3 ] && [ "$SECONDS" -lt "$deadline" ]; do
    current=$(sum 120x16+900+8)
    if [ -n "$previous" ] && [ "$current" != "$previous" ]; then
        changes=$((changes + 1))
    else
        changes=0
    fi
    previous="$current"
    sleep 1
done
[ "$changes" -ge 3 ] || fail "the island's video does not move"
[ -z "$shots" ] || import -window root -crop 600x60+660+0 "$shots/grid-video.png"
# A player error on a loaded machine makes the island load the file again; it played above.
grep "did not play" "$work/log" >/dev/null && echo "note: the scene was loaded again after a player error"
kill -0 "$pid" || fail "exited"
echo "ok: the scene on disk plays on the island"
