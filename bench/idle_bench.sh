#!/usr/bin/env bash
# Idle cost of the running program: CPU time used over 30 s with the islands collapsed and
# the pointer still (target: under 0.5 % of one core), and resident memory after start
# (target: under 120 MB). Runs the program under its own Xvfb display.
# Usage: idle_bench.sh <path to Nimbrel> [seconds]
set -euo pipefail
nimbrel="$1"
seconds="${2:-30}"
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${NIMBREL_BENCH_INNER:-}" != 1 ]; then
    NIMBREL_BENCH_INNER=1 exec "$here/../tests/env/with-test-env" --display xvfb -- \
        bash "$0" "$@"
fi
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share"
export QT_QPA_PLATFORM=xcb
# Past the first-run welcome, whose handwriting would keep drawing.
mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
printf '{"welcome.seen.v1": true}\n' >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
xdotool mousemove 100 500
"$nimbrel" >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q "sẵn sàng trên" "$work/log" && break; sleep 0.1; done
grep -q "sẵn sàng trên" "$work/log" || { echo "did not start"; cat "$work/log"; exit 1; }
sleep 3 # let start-up work settle
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
anon_kb=$(awk '/^RssAnon:/ {print $2}' "/proc/$pid/status")
# Headless, Qt Quick draws through Mesa's software OpenGL (llvmpipe), whose libraries alone
# are some 60 MB of resident file pages that a machine with a graphics driver does not load.
softgl_kb=$(awk '/^[0-9a-f]+-/ {name=$6} /^Rss:/ && (name ~ /libLLVM|swrast_dri|llvmpipe/) {t+=$2} END {print t+0}' "/proc/$pid/smaps")
before=$(ticks)
sleep "$seconds"
after=$(ticks)
cpu=$(awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.2f", 100 * t / hz / s}')
echo "idle: CPU ${cpu} % of one core over ${seconds} s (target < 0.5 %)"
echo "idle: resident memory after start $((rss_kb / 1024)) MB (target < 120 MB), of which" \
     "$((softgl_kb / 1024)) MB software OpenGL libraries; private (anonymous) $((anon_kb / 1024)) MB"
