#!/usr/bin/env bash
# CPU of the running program's continuous animations under software rendering (Xvfb with a
# compositor, Mesa's llvmpipe), with an MPRIS player (mpv) playing a track whose title is
# far too long for the island:
#  1. the closed island, its compact visualiser moving (target: at most 8 % of one core);
#  2. the open nook, the music widget's title scrolling (target: at most 10 %);
#  3. from 1 s after the player pauses and the island closes (target: under 0.5 %).
# Also prints the island window's size in each state and the frames it draws a second. The
# collection game is off, so the island's window is the only one that draws; each figure
# is the median of several runs of the program.
# The program draws with Qt Quick's software renderer here, which redraws only the parts
# that changed (its own choice where OpenGL is software); with QSG_RHI_BACKEND=opengl in
# the environment it draws with OpenGL on llvmpipe instead, which redraws the whole window.
# Usage: island_anim_bench.sh <path to Nimbrel> [seconds per measurement] [runs]
set -euo pipefail
nimbrel="$1"
seconds="${2:-8}"
runs="${3:-3}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../tests/e2e/common.sh"
e2e_enter xvfb "$@"

source "$here/frame_counter.sh"
# The island window's size as the X server has it ("W×H").
window_size() {
    local id
    id=$(xdotool search --onlyvisible --name '^Nimbrel$' 2>/dev/null | head -1)
    [ -n "$id" ] || { echo "?"; return; }
    xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "×" h}'
}

mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
# Without lyrics the nook's music widget shows the plain scrolling title.
settings='{"settings.v1": {"lyricsEnabled": false, "agentSoundEnabled": false, "pokemonEnabled": false}, "welcome.seen.v1": true}'
title="A Very Long Title That Keeps Going Well Past The Width Of Any Island Widget Anywhere"
sox -n -r 44100 -c 2 --add-comment "TITLE=$title" --add-comment "ARTIST=Bench Artist" \
    --add-comment "ALBUM=Bench Album" "$work/tone.ogg" synth 600 sine 440 vol 0.3
for run in $(seq "$runs"); do
    rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
    mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
    echo "$settings" >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
    move 100 700
    QT_LOGGING_RULES="$frame_rules" "$nimbrel" >"$work/log" 2>&1 &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 300); do grep -q "App: started" "$work/log" && break; sleep 0.1; done
    grep -q "App: started" "$work/log" || fail "not started"
    mpv --no-video --ao=null --no-terminal "$work/tone.ogg" &
    player=$!
    pids+=("$player")
    for _ in $(seq 100); do grep -q "Very Long" <(playerctl metadata title 2>/dev/null) && break; sleep 0.1; done
    sleep 4 # the music controller's poll, the peek it opens and its close
    closed_size=$(window_size)
    measure visualiser "$seconds"
    move 960 10
    sleep 3
    open_size=$(window_size)
    measure marquee "$seconds"
    playerctl pause
    move 960 900
    sleep 1
    measure idle "$seconds"
    idle_size=$(window_size)
    kill "$player" "$pid"
    wait "$player" "$pid" 2>/dev/null || true
done
renderer=$(renderer_label)
echo "island animation (Xvfb, $renderer, median of $runs runs): closed island," \
     "visualiser playing $(median visualiser cpu) % of one core (target <= 8 %)," \
     "$(median visualiser fps) frames/s, window ${closed_size}"
echo "island animation: open nook, long title scrolling $(median marquee cpu) % (target <= 10 %)," \
     "$(median marquee fps) frames/s, window ${open_size}"
echo "island animation: from 1 s after the player paused and the island closed" \
     "$(median idle cpu) % (target < 0.5 %), $(median idle fps) frames/s, window ${idle_size}"
