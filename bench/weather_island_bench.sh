#!/usr/bin/env bash
# CPU and frame rate of the running program with the weather background (rain, from a
# loopback stand-in for the weather services) under Xvfb's software rendering: the closed
# island, whose sky animates, and the open island with the nook over the sky, each over
# some seconds (target: under 10 % of one core; the sky's beat is 30 a second open, 15
# closed). The collection game is off, so the island's window is the only one that draws.
# Beside each, its peer: a bare Qt Quick window drawing the same rain over a backdrop of the
# island's size (640 × 216 points open at 30 frames a second, 240 × 32 closed at 15) with
# Qt's own painted item and the same renderer (bench_sky_window_peer), and the ratio. The
# program and the peer run in turn, pinned to the same cores (process_cost.sh); each figure
# is the median of the runs.
# The program draws with Qt Quick's software renderer here, which redraws only the parts
# that changed (its own choice where OpenGL is software); with QSG_RHI_BACKEND=opengl in
# the environment it draws with OpenGL on llvmpipe instead, which redraws the whole window.
# Usage: weather_island_bench.sh <path to Nimbrel> <path to the peer> [seconds] [runs]
set -euo pipefail
nimbrel="$1"
peer="$2"
seconds="${3:-8}"
runs="${4:-3}"
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${NIMBREL_BENCH_INNER:-}" != 1 ]; then
    NIMBREL_BENCH_INNER=1 exec "$here/../tests/env/with-test-env" --display xvfb --compositor -- \
        bash "$0" "$@"
fi
work=$(mktemp -d)
pid=""
trap 'kill $pid "$fixture" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share" \
    XDG_STATE_HOME="$work/.local/state" XDG_CACHE_HOME="$work/.cache"
export QT_QPA_PLATFORM=xcb
python3 "$here/../tests/e2e/weather_fixture.py" "$work/port" "$work/requests" 63 &
fixture=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
source "$here/frame_counter.sh"
source "$here/process_cost.sh"
set_pin

for run in $(seq "$runs"); do
    rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
    mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
    printf '{"settings.v1": {"islandBackground": "Thời tiết", "lyricsEnabled": false, "pokemonEnabled": false}, "welcome.seen.v1": true}\n' \
        >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
    xdotool mousemove 100 500
    NIMBREL_WEATHER_LOOPBACK_PORT="$(cat "$work/port")" QT_LOGGING_RULES="$frame_rules" \
        "${PIN[@]}" "$nimbrel" >"$work/log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do grep -q "sẵn sàng trên" "$work/log" && break; sleep 0.1; done
    grep -q "sẵn sàng trên" "$work/log" || { echo "did not start"; cat "$work/log"; exit 1; }
    sleep 3
    measure closed "$seconds"
    xdotool mousemove 960 10 mousemove_relative 2 1 mousemove_relative -- -2 -1
    sleep 2
    measure open "$seconds"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    cp "$work/log" "$work/program.log"

    # The peers, the same way and for as long.
    xdotool mousemove 100 500
    for state in "closed 240 32 15" "open 640 216 30"; do
        read -r name w h fps <<<"$state"
        QT_LOGGING_RULES="$frame_rules" "${PIN[@]}" "$peer" "$w" "$h" "$fps" >"$work/log" 2>&1 &
        pid=$!
        for _ in $(seq 100); do xdotool search --onlyvisible --name '^peer$' >/dev/null 2>&1 && break; sleep 0.1; done
        sleep 2
        measure "peer_$name" "$seconds"
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        pid=""
    done
done
cp "$work/program.log" "$work/log"
renderer=$(renderer_label)
cpus=$(bench_cpus)
ratio() { awk -v a="$(median "$1" cpu)" -v b="$(median "peer_$1" cpu)" 'BEGIN {
    if (b > 0) printf "%.1f", a / b; else print "?" }'; }
echo "weather island (Xvfb, $renderer, median of $runs runs, pinned to CPUs" \
     "${cpus:-none}; machine: $(machine_load))"
echo "weather island: closed, rain animating: CPU $(median closed cpu) % of one core," \
     "$(median closed fps) frames/s (target < 10 %); peer (the same rain in a bare Qt Quick" \
     "window) $(median peer_closed cpu) %, $(median peer_closed fps) frames/s; ratio $(ratio closed)"
echo "weather island: open, nook over the rain: CPU $(median open cpu) % of one core," \
     "$(median open fps) frames/s (target < 10 %); peer $(median peer_open cpu) %," \
     "$(median peer_open fps) frames/s; ratio $(ratio open)"
