#!/usr/bin/env bash
# CPU cost of the island's equaliser panel under software rendering (Xvfb, no GPU),
# on a headless PipeWire: with the panel open and its meters moving to a sweep (target: at
# most 20 % of one core), and from one second after the player stops (target: under 0.5 %).
# For comparison, the same program with the island closed and nothing playing: what the
# running equaliser's audio costs without any view.
# Usage: eq_panel_bench.sh <path to Nimbrel> [seconds per measurement]
set -euo pipefail
nimbrel="$1"
seconds="${2:-5}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../tests/e2e/common.sh"
source "$here/../tests/e2e/eq_common.sh"
source "$here/frame_counter.sh"
eq_tools_or_skip
e2e_enter xvfb "$@"

ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
# Percent of one core that the program used over the next $seconds.
cpu() {
    local before after
    before=$(ticks)
    sleep "$seconds"
    after=$(ticks)
    awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
        'BEGIN {printf "%.2f", 100 * t / hz / s}'
}

eq_start_pipewire
sox -n -r 48000 -c 2 "$work/sweep.wav" synth 60 sine 60-12000 vol 0.4
eq_open_panel "$nimbrel"
pw-cat --playback "$work/sweep.wav" &
player=$!
pids+=("$player")
sleep 2
live=$(cpu)
kill "$player"
wait "$player" 2>/dev/null || true
sleep 1
after=$(cpu)
move 960 900
sleep 3
closed=$(cpu)
echo "EQ panel (Xvfb, $(renderer_label)): live meters ${live} % of one core (target <= 20 %);" \
     "from 1 s after the sound stops ${after} % (target < 0.5 %);" \
     "island closed, nothing playing ${closed} %"
