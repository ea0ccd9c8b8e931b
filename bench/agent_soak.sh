#!/usr/bin/env bash
# Soak of the coding-agent monitor in the running program (under its own Xvfb display):
#  1. 10,000 distinct sessions, one event each, through the socket: peak resident memory
#     (target: under 300 MB);
#  2. one event whose transcript is a 512 MB Claude transcript: growth of resident memory
#     over the next 35 s, that is three token passes (target: within 50 MB of before);
#  3. one event whose transcript is a 1 GB file without a line feed: growth of resident
#     memory and CPU time over the next 35 s (it must not be read again on every pass).
# Usage: agent_soak.sh <path to Nimbrel> <path to bench_agent_flood> [sessions]
set -euo pipefail
nimbrel="$1"
flood="$2"
count="${3:-10000}"
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${NIMBREL_BENCH_INNER:-}" != 1 ]; then
    NIMBREL_BENCH_INNER=1 exec "$here/../tests/env/with-test-env" --display xvfb -- \
        bash "$0" "$@"
fi
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share" \
    XDG_STATE_HOME="$work/.local/state" XDG_CACHE_HOME="$work/.cache"
export QT_QPA_PLATFORM=xcb
# Every applied event writes one debug line: the soak counts them to know when all are in.
export QT_LOGGING_RULES="nimbrel.agent.debug=true"
mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
printf '{"welcome.seen.v1": true}\n' >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
socket="$work/.nimbrel/agents.sock"
limit_kb=$((4 * 1024 * 1024)) # a run past 4 GB is stopped, not waited for

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0; }
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
mb() { echo $(($1 / 1024)); }

start_app() {
    : >"$work/log"
    "$nimbrel" >"$work/log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do grep -q "sẵn sàng trên" "$work/log" && break; sleep 0.1; done
    grep -q "sẵn sàng trên" "$work/log" || { echo "did not start"; cat "$work/log"; exit 1; }
    for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
    sleep 3 # let start-up work settle
}

stop_app() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
}

# Samples resident memory every 0.1 s for $1 seconds; sets $peak (kB).
watch_for() {
    local end=$((SECONDS + $1))
    peak=0
    while [ $SECONDS -lt $end ]; do
        local now
        now=$(rss)
        [ "$now" -gt "$peak" ] && peak=$now
        [ "$now" -gt "$limit_kb" ] && { stopped=1; return; }
        sleep 0.1
    done
}

# 1. Sessions.
start_app
before=$(rss)
began=$SECONDS
"$flood" sessions "$socket" "$count" >"$work/sent" &
flood_pid=$!
peak=0 stopped=0 steady=0 last=0
while :; do
    now=$(rss)
    [ "$now" -gt "$peak" ] && peak=$now
    if [ "$now" -gt "$limit_kb" ]; then stopped=1; break; fi
    applied=$(grep -c "AgentMonitor: event" "$work/log" || true)
    if [ "$applied" -ge "$count" ] && ! kill -0 "$flood_pid" 2>/dev/null; then
        # All in: wait until the background work has stopped growing the process.
        if [ "$now" -le "$last" ]; then steady=$((steady + 1)); else steady=0; fi
        [ "$steady" -ge 20 ] && break
    fi
    [ $((SECONDS - began)) -ge 300 ] && break
    last=$now
    sleep 0.25
done
took=$((SECONDS - began))
kill "$flood_pid" 2>/dev/null || true
wait "$flood_pid" 2>/dev/null || true
applied=$(grep -c "AgentMonitor: event" "$work/log" || true)
hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
[ "$hwm" -gt "$peak" ] && peak=$hwm
note=""
[ "$stopped" = 1 ] && note=" (stopped past $(mb "$limit_kb") MB)"
[ "$applied" -lt "$count" ] && note="$note (only $applied of $count applied after ${took} s)"
echo "agent soak: $count sessions over the socket: peak resident $(mb "$peak") MB$note" \
     "(target < 300 MB); before $(mb "$before") MB, after $(mb "$(rss)") MB, ${took} s"
stop_app

# 2. A 512 MB transcript.
"$flood" transcript "$work/big.jsonl" 512
start_app
before=$(rss)
stopped=0
"$flood" event "$socket" soak-big "$work/big.jsonl"
watch_for 35
note=""
[ "$stopped" = 1 ] && note=" (stopped past $(mb "$limit_kb") MB)"
echo "agent soak: 512 MB transcript: resident $(mb "$before") MB before, peak" \
     "$(mb "$peak") MB (+$(mb $((peak - before))) MB, target < +50 MB)$note, after $(mb "$(rss)") MB"
rm -f "$work/big.jsonl"

# 3. A 1 GB transcript without a line feed (sparse: nothing is written to the disk).
truncate -s 1G "$work/flat.jsonl"
before=$(rss)
t0=$(ticks)
stopped=0
"$flood" event "$socket" soak-flat "$work/flat.jsonl"
watch_for 35
cpu=$(awk -v t=$(($(ticks) - t0)) -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.1f", t / hz}')
note=""
[ "$stopped" = 1 ] && note=" (stopped past $(mb "$limit_kb") MB)"
echo "agent soak: 1 GB transcript without a line feed: peak +$(mb $((peak - before))) MB$note," \
     "CPU ${cpu} s over 35 s"
stop_app
