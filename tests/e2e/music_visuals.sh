#!/usr/bin/env bash
# The shared music visuals in the running program: with no player, the hovered island's
# music widget offers the three services; with an MPRIS player playing, the compact island's
# bars move, stand still while the player is paused and move again when it plays.
# Usage: music_visuals.sh <path to Nimbrel> [<folder for the screenshots>]
# Runs on its own Xvfb display with a compositor and a private session bus.
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_enter xvfb "$@"

# The right end of the closed island, where the visualiser sits, as a checksum.
bars() { import -window root -crop 110x34+1045+0 -depth 8 rgb:- 2>/dev/null | md5sum; }
# Whether the bars come to be moving (two looks 0.4 s apart differ) or still (two looks
# 0.6 s apart the same) within 10 s: the player's state reaches the island at the music
# controller's next poll, later on a busy machine.
bars_become() {
    local a b
    for _ in $(seq 15); do
        a=$(bars)
        if [ "$1" = moving ]; then
            sleep 0.4
            b=$(bars)
            [ "$a" != "$b" ] && return 0
        else
            sleep 0.6
            b=$(bars)
            [ "$a" = "$b" ] && return 0
        fi
    done
    return 1
}
xsetroot -solid '#3060a0'
e2e_defaults '{"settings.v1": {"agentSoundEnabled": false}, "welcome.seen.v1": true}'

"$nimbrel" >"$work/log" 2>&1 &
pid=$!
pids+=("$pid")
e2e_wait_log "App: started" "not started"
sleep 1

# No player: the music widget is the empty state with its three service buttons.
point 960 10
sleep 1.5
[ -z "$shots" ] || import -window root "$shots/music-empty-state.png"
point 960 700
sleep 1.5

sox -n -r 44100 -c 2 --add-comment "TITLE=Test Tone" --add-comment "ARTIST=Test Artist" \
    "$work/tone.ogg" synth 120 sine 440 vol 0.3
mpv --no-video --ao=null --no-terminal "$work/tone.ogg" &
pids+=($!)
for _ in $(seq 600); do grep -q "Test Tone" <(playerctl metadata title 2>/dev/null) && break; sleep 0.1; done
bars_become moving || fail "the bars stand still while the track plays"
[ -z "$shots" ] || import -window root "$shots/music-compact-playing.png"

playerctl pause
bars_become still || fail "the bars move while the track is paused"

playerctl play
bars_become moving || fail "the bars did not resume"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status"
echo "ok: empty state shown; bars move while playing, hold while paused, resume"
