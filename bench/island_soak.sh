#!/usr/bin/env bash
# Soak of the island's own machinery in the running program (under its own Xvfb display
# with a compositor): the pointer opens and closes the island, and a coding agent's turn
# ends (a peek), again and again; resident and anonymous memory are printed before the
# first round, after the last, and once the island has rested after it (target: no growth
# beyond a few MB, the allocator's own), with the CPU the program used over the rounds
# (mostly the island opening and closing).
# Usage: island_soak.sh <path to Nimbrel> [rounds]
# With NIMBREL_SOAK_CORES=<folder> the program runs there with core dumps on, and a crash
# prints the core's backtrace (gdb).
set -euo pipefail
nimbrel="$1"
rounds="${2:-1000}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../tests/e2e/common.sh"
e2e_enter xvfb "$@"

mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
printf '{"settings.v1": {"agentSoundEnabled": false, "lyricsEnabled": false}, "welcome.seen.v1": true}\n' \
    >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
move 960 700
if [ -n "${NIMBREL_SOAK_CORES:-}" ]; then
    mkdir -p "$NIMBREL_SOAK_CORES"
    ulimit -c unlimited
    (cd "$NIMBREL_SOAK_CORES" && exec "$nimbrel") >"$work/log" 2>&1 &
else
    "$nimbrel" >"$work/log" 2>&1 &
fi
pid=$!
pids+=("$pid")
for _ in $(seq 300); do grep -q "sẵn sàng trên" "$work/log" && break; sleep 0.1; done
grep -q "sẵn sàng trên" "$work/log" || fail "not ready"

# CPU seconds the program has used (user and system).
cpu() { awk -v tck="$(getconf CLK_TCK)" '{printf "%.1f", ($14 + $15) / tck}' "/proc/$pid/stat"; }
mem() { awk '/^VmRSS:/ {r=$2} /^RssAnon:/ {a=$2} END {printf "resident %d MB, anonymous %d MB", r/1024, a/1024}' "/proc/$pid/status"; }
hook() { "$nimbrel" hook --agent claude --event "$1" --session soak --project /tmp/soak --message "Soak"; }

crashed() {
    local status=0
    wait "$pid" || status=$?
    echo "the program ended during the soak (status $status)"
    tail -n 40 "$work/log"
    if [ -n "${NIMBREL_SOAK_CORES:-}" ]; then
        for core in "$NIMBREL_SOAK_CORES"/core*; do
            [ -e "$core" ] || continue
            gdb -batch -ex "thread apply all bt 30" "$nimbrel" "$core" 2>&1 | tail -n 200
        done
    fi
    exit 1
}

# One round first, so the views every round builds exist before the measure starts.
round() {
    move 960 2
    sleep 0.35
    move 960 700
    sleep 0.35
    hook UserPromptSubmit
    hook Stop
    sleep 0.3
}
round
sleep 2
before=$(mem)
cpu_before=$(cpu)
began=$SECONDS
for n in $(seq "$rounds"); do
    round
    ((n % 100)) || echo "island soak: $n rounds, $(mem)" >&2
    kill -0 "$pid" 2>/dev/null || crashed
done
sleep 3 # the last peek closes
cpu_used=$(awk -v a="$cpu_before" -v b="$(cpu)" 'BEGIN {printf "%.1f", b - a}')
after=$(mem)
# Once the islands have rested (10 s after the last peek closed), the program hands back
# the heap the openings freed.
sleep 12
echo "island soak: $rounds opens, closes and peeks in $((SECONDS - began - 15)) s; before: $before;" \
     "after: $after; rested: $(mem); CPU $cpu_used s ($(awk -v c="$cpu_used" -v n="$rounds" \
     'BEGIN {printf "%.0f", 1000 * c / n}') ms a round)"
