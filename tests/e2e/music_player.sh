#!/usr/bin/env bash
# The expanded player against a real MPRIS player: with mpv playing a tagged tone, the
# pointer at the top centre opens the island, whose music widget shows the track with a
# seek bar that moves on its own; dragging that bar with the pointer moves mpv's position.
# Usage: music_player.sh <path to Nimbrel> [<folder for the screenshots>]
# Runs under its own Xvfb with a compositor and a private session bus.
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"

source "$here/common.sh"
e2e_enter xvfb "$@"

e2e_require mpv sox playerctl xdotool import
[ -e /etc/mpv/scripts/mpris.so ] || { echo "skipped: mpv-mpris is not installed"; exit 77; }

# Welcome seen; no lyric lookups leave the machine; the music widget first in the nook.
e2e_defaults '{"settings.v1": {"lyricsEnabled": false, "pokemonWidgetEnabled": false}, "welcome.seen.v1": true}'
fail() {
    echo "FAIL: $*"
    [ -z "$shots" ] || import -window root "$shots/music-player-fail.png" || true
    echo "--- log:"; cat "$work/log" 2>/dev/null || true
    exit 1
}

# A two-minute tagged tone, played by mpv on the private session bus.
sox -n -r 44100 -c 2 --add-comment "TITLE=Test Tone" --add-comment "ARTIST=Test Artist" \
    --add-comment "ALBUM=Test Album" "$work/tone.ogg" synth 120 sine 440 vol 0.3
mpv --no-video --ao=null --no-terminal "$work/tone.ogg" &
pids+=($!)
# Each call bounded: a starved player must not hold the run past its deadline.
mpris() { timeout 10 playerctl --player=mpv "$@" 2>/dev/null; }
for _ in $(seq 600); do [ "$(mpris status || true)" = Playing ] && break; sleep 0.1; done
[ "$(mpris status || true)" = Playing ] || fail "mpv is not playing over MPRIS"
echo "mpv plays the tone"

xsetroot -solid '#3060a0'
"$nimbrel" >"$work/log" 2>&1 &
pids+=($!)
e2e_wait_ready "sẵn sàng trên" "Nimbrel did not come up"
echo "Nimbrel is up"
# The controller's first poll and the track's peek come and go.
sleep 5

shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }

# The seek bar's track: the longest run of plain grey (white at 20 % over the black island)
# in the open island, as "y x_from x_to". The run must be at least 100 px long.
find_bar() {
    # Read as raw bytes: on a loaded machine, a text dump of the 345,600 pixels through sed,
    # awk and sort took so long that few looks fitted in the wait.
    import -window root -crop 960x360+480+0 -depth 8 rgb:- 2>/dev/null | python3 -c '
import sys
data, width = sys.stdin.buffer.read(), 960
best = (0, 0, 0, 0)  # length, y, first x, last x
for y in range(len(data) // (3 * width)):
    run = 0
    for x in range(width):
        i = 3 * (y * width + x)
        r, g, b = data[i], data[i + 1], data[i + 2]
        run = run + 1 if r == g == b and 44 <= r <= 60 else 0
        if run > best[0]:
            best = (run, y, x - run + 1, x)
if best[0] < 100:
    sys.exit(1)
print(best[1], best[2] + 480, best[3] + 480)
'
}

move 960 4
# Its row and right end found twice in the same place: the island has finished opening (a
# bar found while the spring still moves would not be where the pointer then presses). The
# grey run starts at the playhead, which moves on while the track plays.
bar=""
last=""
rest() { [ -n "$1" ] && awk '{ print $1, $3 }' <<<"$1"; }
# Finding the bar reads the whole open island, which takes seconds on a loaded machine: the
# wait is bounded by time, not by a number of looks.
bar_at_rest() {
    bar=$(find_bar) || bar=""
    [ -n "$bar" ] && [ "$(rest "$bar")" = "$(rest "$last")" ] && return 0
    last=$bar
    return 1
}
wait_for bar_at_rest || fail "no seek bar at rest in the open island ($bar)"
read -r bar_y bar_from bar_to <<<"$bar"
echo "seek bar: y=$bar_y x=$bar_from..$bar_to"
shot music-player-open

# The bar moves on its own: the island's pixels around it change within three seconds.
band() { import -window root -crop "$((bar_to - bar_from + 40))x30+$((bar_from - 20))+$((bar_y - 18))" \
    -depth 8 rgb:- 2>/dev/null | md5sum; }
before=$(band)
moved=0
for _ in $(seq 300); do
    sleep 0.2
    [ "$(band)" != "$before" ] && { moved=1; break; }
done
[ "$moved" = 1 ] || fail "the seek bar did not move while playing"

# Drag from near the start to three quarters of the bar; mpv follows.
x_start=$((bar_from + 5))
x_end=$((bar_from + (bar_to - bar_from) * 3 / 4))
xdotool mousemove "$x_start" "$bar_y" mousemove_relative -- 1 0
sleep 0.4
xdotool mousedown 1
sleep 0.1
for step in 1 2 3 4 5; do
    xdotool mousemove "$((x_start + (x_end - x_start) * step / 5))" "$bar_y"
    sleep 0.05
done
sleep 0.2
shot music-player-dragging
xdotool mouseup 1
want=90 # three quarters of 120 s
pos=0
for _ in $(seq 300); do
    pos=$(mpris position | cut -d. -f1)
    [ "${pos:-0}" -ge $((want - 8)) ] && [ "${pos:-0}" -le $((want + 8)) ] && break
    sleep 0.2
done
[ "${pos:-0}" -ge $((want - 8)) ] && [ "${pos:-0}" -le $((want + 8)) ] ||
    fail "mpv is at ${pos}s after the drag, expected about ${want}s"
echo "mpv position after the drag: ${pos}s"
sleep 1.6
shot music-player-after-seek
grep -q "Music: seek ->" "$work/log" || fail "no seek in the log"
! grep -q "qrc:/qt/qml/Nimbrel/Music/" "$work/log" || fail "the player's QML warned"
echo "OK"
