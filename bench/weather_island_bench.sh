#!/usr/bin/env bash
# CPU of the running program with the weather background (rain, from a loopback stand-in
# for the weather services) under Xvfb's software rendering: the closed island, whose sky
# animates, and the open island with the nook over the sky, each over some seconds (target:
# under 10 % of one core). Runs the program under its own Xvfb display.
# Usage: weather_island_bench.sh <path to Nimbrel> [seconds]
set -euo pipefail
nimbrel="$1"
seconds="${2:-15}"
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${NIMBREL_BENCH_INNER:-}" != 1 ]; then
    NIMBREL_BENCH_INNER=1 exec "$here/../tests/env/with-test-env" --display xvfb --compositor -- \
        bash "$0" "$@"
fi
work=$(mktemp -d)
trap 'kill "$pid" "$fixture" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share"
export QT_QPA_PLATFORM=xcb
python3 "$here/../tests/e2e/weather_fixture.py" "$work/port" "$work/requests" 63 &
fixture=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
printf '{"settings.v1": {"islandBackground": "Thời tiết", "lyricsEnabled": false}, "welcome.seen.v1": true}\n' \
    >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
xdotool mousemove 100 500
NIMBREL_WEATHER_LOOPBACK_PORT="$(cat "$work/port")" "$nimbrel" >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q "sẵn sàng trên" "$work/log" && break; sleep 0.1; done
grep -q "sẵn sàng trên" "$work/log" || { echo "did not start"; cat "$work/log"; exit 1; }
sleep 3
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
measure() {
    local before after
    before=$(ticks)
    sleep "$seconds"
    after=$(ticks)
    awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.1f", 100 * t / hz / s}'
}
closed=$(measure)
echo "weather island: closed, rain animating: CPU ${closed} % of one core (target < 10 %)"
xdotool mousemove 960 10 mousemove_relative 2 1 mousemove_relative -- -2 -1
sleep 2
open=$(measure)
echo "weather island: open, nook over the rain: CPU ${open} % of one core (target < 10 %)"
