#!/usr/bin/env bash
# CPU of one open, close and peek round of the running program (under its own Xvfb display
# with a compositor, default settings past the welcome): the pointer opens the island and
# leaves it, then a coding agent's turn ends (a peek), as island_soak.sh does, over a number
# of rounds. Beside it, its peer: a bare Qt Quick window with the same renderer and render
# loop (bench_quick_window_peer --round) whose rounded rectangle opens, closes and peeks by
# the same pointer moves and a line on its input, each change animated over 350 ms; and the
# ratio. The program and the peer run in turn, pinned to the same cores (process_cost.sh);
# the figures are medians of the runs.
# Usage: island_round_bench.sh <path to Nimbrel> <path to the peer> [rounds] [runs]
set -euo pipefail
nimbrel="$1"
peer="$2"
rounds="${3:-20}"
runs="${4:-3}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../tests/e2e/common.sh"
e2e_enter xvfb "$@"
source "$here/process_cost.sh"
set_pin

hook() { "$nimbrel" hook --agent claude --event "$1" --session round --project /tmp/round --message "Round"; }
# One round; `peek` makes the peek.
round() {
    move 960 2
    sleep 0.35
    move 960 700
    sleep 0.35
    "$@"
    sleep 0.3
}
program_peek() {
    hook UserPromptSubmit
    hook Stop
}
peer_peek() { echo peek >&3; }
# CPU milliseconds a round over $rounds rounds of the process $pid, after one unmeasured.
measure_rounds() {
    round "$@"
    sleep 2
    cost_snapshot "$pid" "$work/before"
    for _ in $(seq "$rounds"); do round "$@"; done
    sleep 3 # the last peek closes
    cost_snapshot "$pid" "$work/after"
    read -r c _ < <(cost_between "$work/before" "$work/after" 1)
    awk -v c="$c" -v n="$rounds" 'BEGIN {printf "%.0f", 10 * c / n}'
}

cost=() peer_cost=()
for run in $(seq "$runs"); do
    rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
    mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
    printf '{"settings.v1": {"agentSoundEnabled": false, "lyricsEnabled": false}, "welcome.seen.v1": true}\n' \
        >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
    move 960 700
    "${PIN[@]}" "$nimbrel" >"$work/log" 2>&1 &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 300); do grep -q "sẵn sàng trên" "$work/log" && break; sleep 0.1; done
    grep -q "sẵn sàng trên" "$work/log" || fail "not ready"
    sleep 2
    cost+=("$(measure_rounds program_peek)")
    kill "$pid"
    wait "$pid" 2>/dev/null || true

    rm -f "$work/peek"
    mkfifo "$work/peek"
    "${PIN[@]}" "$peer" --round <"$work/peek" >"$work/peer.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    exec 3>"$work/peek"
    for _ in $(seq 100); do xdotool search --onlyvisible --name '^peer$' >/dev/null 2>&1 && break; sleep 0.1; done
    sleep 2
    peer_cost+=("$(measure_rounds peer_peek)")
    exec 3>&-
    kill "$pid"
    wait "$pid" 2>/dev/null || true
done
peer_renderer=$(timeout 20 "${PIN[@]}" "$peer" --describe 2>/dev/null || echo "not known")
line=$(grep -o "App: the island draws with .*" "$work/log" | head -1 || true)
cpus=$(bench_cpus)
echo "island round (Xvfb with a compositing manager, default settings; $runs runs of $rounds" \
     "rounds, pinned to CPUs ${cpus:-none}; machine: $(machine_load))"
echo "island round: Nimbrel draws with ${line#App: the island draws with }; the peer with" \
     "$peer_renderer"
p=$(median_of "${cost[@]}")
q=$(median_of "${peer_cost[@]}")
echo "island round: open, close and peek $p ms of CPU a round; peer (a bare Qt Quick window's" \
     "rounded rectangle opening, closing and peeking) $q ms; ratio" \
     "$(awk -v a="$p" -v b="$q" 'BEGIN {if (b > 0) printf "%.1f", a / b; else print "?"}')"
