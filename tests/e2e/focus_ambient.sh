#!/usr/bin/env bash
# The focus room's ambient sounds as a headless PipeWire hears them: each layer alone at
# full volume records at the level and with the treble its synthesis gives, nothing plays
# while every volume is down, and the output stream is closed then (pw-dump lists no stream
# of ours). The mixer runs on the real output path (Qt Multimedia through pipewire-pulse).
# Usage: focus_ambient.sh <path to nimbrel_ambient_probe>
set -euo pipefail
probe="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
source "$here/eq_common.sh"
e2e_enter none "$@"
eq_tools_or_skip pipewire-pulse pw-dump
eq_start_pipewire
pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 &
pids+=($!)
for _ in $(seq 600); do [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/pulse/native" ] || { echo "skipped: pipewire-pulse did not start"; exit 77; }

mkfifo "$work/control"
"$probe" play <"$work/control" >"$work/log" 2>&1 &
player=$!
pids+=("$player")
exec 3>"$work/control"
for _ in $(seq 600); do grep -q ready "$work/log" && break; sleep 0.1; done

# Sends one command and waits for its answer; the answer's running flag must be $2.
send() {
    local before
    before=$(grep -c running "$work/log" || true)
    echo "$1" >&3
    for _ in $(seq 1200); do
        [ "$(grep -c running "$work/log" || true)" -gt "$before" ] && break
        sleep 0.05
    done
    tail -1 "$work/log" | grep -q "running $2" || fail "after \"$1\" expected running $2"
}

# Whether PipeWire lists an output stream of the probe's process.
our_stream() {
    pw-dump 2>/dev/null | /usr/bin/python3 -c '
import json, sys
pid = sys.argv[1]
for o in json.load(sys.stdin):
    p = (o.get("info") or {}).get("props") or {}
    if p.get("media.class") == "Stream/Output/Audio" and str(p.get("application.process.id")) == pid:
        sys.exit(0)
sys.exit(1)' "$player"
}


# Records the sink for $2 seconds into $1.
record() {
    timeout "$2" pw-cat --record --target test-sink --rate 48000 --channels 2 --format s16 "$1" \
        2>/dev/null || true
}

record "$work/before.wav" 1.5
"$probe" silence "$work/before.wav" || fail "the sink is not silent before anything plays"

for layer in rain ocean wind stream fire brown; do
    send "set $layer 1" 1
    wait_for our_stream || fail "no output stream while $layer plays"
    # A machine too busy to feed the sound server in time leaves gaps in a recording: a
    # layer must sound right in one of three recordings (a wrong sound fails all three).
    sounds=false
    for _ in 1 2 3; do
        record "$work/$layer.wav" 3
        if "$probe" check "$layer" "$work/$layer.wav"; then sounds=true; break; fi
    done
    $sounds || fail "$layer does not sound as it should"
    send "set $layer 0.001" 0
    wait_for eval '! our_stream' || fail "the stream stayed open after $layer went down to the floor"
done

record "$work/after.wav" 1.5
"$probe" silence "$work/after.wav" || fail "sound with every volume at the floor"
our_stream && fail "a stream of ours while silent"

send quit 0 || true
echo "ok: every layer sounds at its level and shape, silence is silent and closes the stream"
