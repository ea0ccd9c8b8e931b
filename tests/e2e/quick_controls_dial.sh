#!/usr/bin/env bash
# The corner dial of the open island turns the real output volume: a headless PipeWire with
# pipewire-pulse and a null sink at full volume; the pointer rests on the dial's symbol, then
# drags clockwise around the dial's centre by about 40°, which lowers the sink's volume by
# about 0.3 and shows the HUD at the left edge. Exits 77 (skipped) when PipeWire cannot start.
# Usage: quick_controls_dial.sh <path to Nimbrel> <folder for screenshots>
source "$(dirname "$0")/common.sh"
e2e_enter xvfb "$@"
source "$(dirname "$0")/eq_common.sh"
set -euo pipefail
nimbrel="$1"
shots="$2"
eq_tools_or_skip pipewire-pulse wpctl
eq_start_pipewire
pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/pulse/native" ] || { echo "skipped: pipewire-pulse did not start"; exit 77; }
wpctl set-volume @DEFAULT_AUDIO_SINK@ 1.0

volume() { wpctl get-volume @DEFAULT_AUDIO_SINK@ | awk '{ print $2 }'; }

mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
printf '%s\n' '{"settings.v1": {"language": "en"}, "welcome.seen.v1": true}' \
    >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
xsetroot -solid '#3060a0'
"$nimbrel" >"$work/log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q "sẵn sàng" "$work/log" && break; sleep 0.1; done
grep -q "sẵn sàng" "$work/log" || fail "the island did not start"

# Open the island; on a 1920 × 1080 screen with the default widgets the dial's symbol sits
# at (610, 179) and the dial's centre at (613, 174).
move 960 15
sleep 1.5
move 610 179
sleep 1
cx=613
cy=174
at() { # <degrees>: a point 45 px from the centre
    awk -v a="$1" -v cx=$cx -v cy=$cy 'BEGIN { r = a * 3.14159265 / 180; printf "%d %d", cx + 45 * cos(r), cy - 45 * sin(r) }'
}
# shellcheck disable=SC2046
move $(at 40)
sleep 0.3
xdotool mousedown 1
for a in 38 34 30 26 22 18 14 10 6 2 0; do
    # shellcheck disable=SC2046
    move $(at $a)
    sleep 0.05
done
sleep 0.3
import -window root "$shots/quick_controls_dial.png"
xdotool mouseup 1

after=""
for _ in $(seq 30); do
    after=$(volume)
    awk -v v="$after" 'BEGIN { exit !(v < 0.9) }' && break
    sleep 0.1
done
awk -v v="$after" 'BEGIN { exit !(v > 0.55 && v < 0.85) }' ||
    fail "the sink's volume is $after after a 40° turn down from 1.0"
echo "ok: the dial set the volume to $after"
# The HUD at the left edge, mid-height: something drawn over the desktop's blue.
hud=$(convert "$shots/quick_controls_dial.png" -crop 1x1+38+560 -depth 8 txt:- | sed -n 2p)
case "$hud" in *"#3060A0"*) fail "no HUD at the left edge ($hud)" ;; esac
echo "ok: the HUD shows ($hud)"
