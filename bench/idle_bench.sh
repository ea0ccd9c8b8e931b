#!/usr/bin/env bash
# Idle cost of the running program with the default settings, beside a bare Qt Quick window
# of the island window's size drawn with the same renderer and render loop
# (bench_quick_window_peer): CPU (share of one core, from the threads' own run-time
# counters) and wake-ups a second (voluntary context switches of all its threads) over some
# seconds, with the islands collapsed, the pointer still and a wild encounter's Pokémon on
# the desktop: the collection game is on by default, and its Pokémon animates for as long as
# it stands there. Targets: at most 0.1 % of a core and 10 wake-ups a second. Also the
# resident memory then.
#
# Under Xvfb, where the program picks Qt Quick's software renderer. Without a compositing
# manager by default (the encounter's panel is then clipped to the Pokémon's own pixels);
# with --compositor, under one. The program and the peer run in turn, pinned to the same
# cores (process_cost.sh), so both see the same load; the figures are medians.
#
# Where bench_frame_swap_floor sits beside the peer, it runs in turn too: the least any
# program showing the encounter's frames can spend (one thread, no toolkit, one write to the
# server a frame, at the bundled sprites' clip timing). Its CPU per wake-up is what a
# wake-up costs on this machine; the program's, beside it, shows what its own work adds.
# The threads of the program that woke in the last run are listed too. The program's figures
# include its child processes: the frame player (nimbrel-frame-player), which swaps the
# Pokémon's frames for it, counts as the program's own, and is listed on a line of its own.
# Usage: idle_bench.sh [--compositor] <path to Nimbrel> <path to the peer> [seconds] [runs]
set -euo pipefail
compositor=""
if [ "${1:-}" = --compositor ]; then
    compositor=--compositor
    shift
fi
nimbrel="$1"
peer="$2"
seconds="${3:-20}"
runs="${4:-3}"
here="$(cd "$(dirname "$0")" && pwd)"
floor="$(dirname "$peer")/bench_frame_swap_floor"
# Each bundled sprite's waiting clip: four frames of 0.5, 0.25, 0.5 and 0.15 s
# (PokemonArt::animate).
clip_ms=(500 250 500 150)
if [ "${NIMBREL_BENCH_INNER:-}" != 1 ]; then
    NIMBREL_BENCH_INNER=1 exec "$here/../tests/env/with-test-env" --display xvfb $compositor -- \
        bash "$0" ${compositor:+"$compositor"} "$@"
fi
source "$here/process_cost.sh"
set_pin
work=$(mktemp -d)
pid=""
trap 'kill $pid 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb

fresh_home() {
    rm -rf "$work/home"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
    export XDG_DATA_HOME="$work/home/.local/share" XDG_STATE_HOME="$work/home/.local/state" \
        XDG_CACHE_HOME="$work/home/.cache"
    mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
    # Past the first-run welcome, whose handwriting would keep drawing; all else default.
    printf '{"welcome.seen.v1": true}\n' >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
}
encounter_shown() { xdotool search --onlyvisible --name '^Nimbrel Pokémon$' >/dev/null 2>&1; }
stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
}

cpu=() wake=() peer_cpu=() peer_wake=() rss=() anon=() peer_anon=() renderer="" peer_renderer=""
floor_cpu=() floor_wake=() per_wake=() floor_per_wake=() threads="" player_cpu=() player_wake=()
# Microseconds of CPU per wake-up from "CPU-% WAKEUPS/s".
per_wakeup() { awk -v c="$1" -v w="$2" 'BEGIN {if (w > 0) printf "%.0f\n", c * 1e4 / w}'; }
# The cost of process $pid and its children over the measurement, taken after 2 s more to
# settle.
sample() {
    sleep 2
    cost_snapshot_tree "$pid" "$work/before"
    sleep "$seconds"
    cost_snapshot_tree "$pid" "$work/after"
}
for run in $(seq "$runs"); do
    fresh_home
    # The user is at the computer: a first encounter comes 5 to 15 s after start and stays
    # 45 s; the pointer then rests where no island opens.
    xdotool mousemove 100 500 mousemove_relative -- 1 0
    "${PIN[@]}" "$nimbrel" >"$work/log" 2>&1 &
    pid=$!
    for _ in $(seq 300); do grep -q "sẵn sàng trên" "$work/log" && break; sleep 0.1; done
    grep -q "sẵn sàng trên" "$work/log" || { echo "idle: did not start"; cat "$work/log"; exit 1; }
    for _ in $(seq 250); do encounter_shown && break; sleep 0.1; done
    encounter_shown || { echo "idle: no wild encounter within 25 s"; cat "$work/log"; exit 1; }
    sample # by then the panel's pictures are ready and start-up's deferred work is done
    if ! encounter_shown; then
        echo "idle: run $run left out: the encounter ended during the measurement"
        stop
        continue
    fi
    # A Mega Stone stands still: the run would not measure the Pokémon's frames.
    if grep -q "a Mega Stone appears" "$work/log"; then
        echo "idle: run $run left out: a Mega Stone came instead of a Pokémon"
        stop
        continue
    fi
    read -r c w < <(cost_between "$work/before" "$work/after" "$seconds")
    cpu+=("$c") wake+=("$w")
    per_wake+=("$(per_wakeup "$c" "$w")")
    cost_only_children "$pid" "$work/before" "$work/before.children"
    cost_only_children "$pid" "$work/after" "$work/after.children"
    read -r c w < <(cost_between "$work/before.children" "$work/after.children" "$seconds")
    player_cpu+=("$c") player_wake+=("$w")
    threads=$(cost_by_thread "$work/before" "$work/after" "$seconds" |
        awk '{printf "%s%s %s/s", (NR > 1 ? ", " : ""), $1, $3}')
    rss+=("$(awk '/^VmRSS:/ {print $2 / 1024}' "/proc/$pid/status")")
    anon+=("$(awk '/^RssAnon:/ {print $2 / 1024}' "/proc/$pid/status")")
    line=$(grep -o "App: the island draws with .*" "$work/log" | head -1 || true)
    renderer="${line#App: the island draws with }"
    stop

    # The peer, the same way and for as long.
    "${PIN[@]}" "$peer" >"$work/peer.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do xdotool search --onlyvisible --name '^peer$' >/dev/null 2>&1 && break; sleep 0.1; done
    sample
    read -r c w < <(cost_between "$work/before" "$work/after" "$seconds")
    peer_cpu+=("$c") peer_wake+=("$w")
    peer_anon+=("$(awk '/^RssAnon:/ {print $2 / 1024}' "/proc/$pid/status")")
    stop

    if [ -x "$floor" ]; then
        "${PIN[@]}" "$floor" "${clip_ms[@]}" >"$work/floor.log" 2>&1 &
        pid=$!
        sample
        read -r c w < <(cost_between "$work/before" "$work/after" "$seconds")
        floor_cpu+=("$c") floor_wake+=("$w")
        floor_per_wake+=("$(per_wakeup "$c" "$w")")
        stop
    fi
done
[ "${#cpu[@]}" -gt 0 ] || { echo "idle: no run measured"; exit 1; }
peer_renderer=$(timeout 20 "${PIN[@]}" "$peer" --describe 2>/dev/null || echo "not known")
cpus=$(bench_cpus)
setting="no compositing manager"
[ -z "$compositor" ] || setting="with a compositing manager"
echo "idle (Xvfb, $setting," \
     "default settings, a wild encounter shown; ${#cpu[@]} runs of ${seconds} s, pinned to CPUs" \
     "${cpus:-none}; machine: $(machine_load))"
echo "idle: Nimbrel draws with ${renderer:-(not logged)}; the peer with ${peer_renderer}"
echo "idle: Nimbrel CPU $(median_of "${cpu[@]}") % of one core (target <= 0.1 %)," \
     "$(median_of "${wake[@]}") wake-ups/s (target <= 10); bare Qt Quick window" \
     "$(median_of "${peer_cpu[@]}") %, $(median_of "${peer_wake[@]}") wake-ups/s"
echo "idle: of which its child processes (the frame player)" \
     "$(median_of "${player_cpu[@]}") %, $(median_of "${player_wake[@]}") wake-ups/s"
if [ "${#floor_cpu[@]}" -gt 0 ]; then
    echo "idle: the least for the Pokémon's frames (bench_frame_swap_floor)" \
         "$(median_of "${floor_cpu[@]}") %, $(median_of "${floor_wake[@]}") wake-ups/s;" \
         "CPU per wake-up: Nimbrel $(median_of "${per_wake[@]}") µs," \
         "the least $(median_of "${floor_per_wake[@]}") µs"
fi
echo "idle: Nimbrel's threads (its children's too) that woke (last run): ${threads:-none}"
echo "idle: resident memory $(median_of "${rss[@]}") MB, anonymous $(median_of "${anon[@]}") MB" \
     "(bare window: $(median_of "${peer_anon[@]}") MB anonymous)"
