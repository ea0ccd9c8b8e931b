#!/usr/bin/env bash
# The corner dial of the open island turns the real output volume: a headless PipeWire with
# pipewire-pulse and a null sink at full volume; the pointer rests on the dial's symbol, then
# drags clockwise around the dial's centre by about 40°, which lowers the sink's volume by
# about 0.3 and shows the HUD at the left edge. Then again with the equaliser running, whose
# virtual sink is the default output then: the dial turns the real sink's volume instead.
# Exits 77 (skipped) when PipeWire cannot start.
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
for _ in $(seq 600); do [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/pulse/native" ] || { echo "skipped: pipewire-pulse did not start"; exit 77; }
wpctl set-volume @DEFAULT_AUDIO_SINK@ 1.0

volume() { wpctl get-volume @DEFAULT_AUDIO_SINK@ | awk '{ print $2 }'; }

sink_volume() { # <node name>
    local id
    id=$(pw-dump | jq -r --arg n "$1" '.[] | select(.info.props."node.name" == $n) | .id' | head -1)
    [ -n "$id" ] || { echo none; return; }
    wpctl get-volume "$id" | awk '{ print $2 }'
}

# Starts the island with the given settings entry and waits until it is ready.
start_island() { # <settings JSON object> <log line to wait for>
    mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
    printf '{"settings.v1": %s, "welcome.seen.v1": true}\n' "$1" \
        >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
    "$nimbrel" >"$work/log" 2>&1 &
    app=$!
    pids+=("$app")
    e2e_wait_log "$2" "the island did not start ($2)"
    sleep 1
}

# Opens the island, rests on the dial's symbol and drags clockwise from 40° to 0°. On a
# 1920 × 1080 screen with the default widgets the dial's symbol sits at (564, 192) and the
# dial's centre at (567, 187), in the island's bottom-left corner.
turn_dial_down() { # <screenshot name>
    move 960 15
    sleep 1.5
    move 564 192
    sleep 1
    local a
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
    import -window root "$shots/$1"
    xdotool mouseup 1
    move 960 700
}
cx=567
cy=187
at() { # <degrees>: a point 45 px from the centre
    awk -v a="$1" -v cx=$cx -v cy=$cy 'BEGIN { r = a * 3.14159265 / 180; printf "%d %d", cx + 45 * cos(r), cy - 45 * sin(r) }'
}
# Waits until the sink's volume falls below 0.9; prints it.
lowered() { # <node name>
    local v=""
    for _ in $(seq 600); do
        v=$(sink_volume "$1")
        awk -v v="$v" 'BEGIN { exit !(v < 0.9) }' && break
        sleep 0.1
    done
    echo "$v"
}

xsetroot -solid '#3060a0'
start_island '{"language": "en"}' "sẵn sàng"
turn_dial_down quick_controls_dial.png
after=$(lowered test-sink)
awk -v v="$after" 'BEGIN { exit !(v > 0.55 && v < 0.85) }' ||
    fail "the sink's volume is $after after a 40° turn down from 1.0"
echo "ok: the dial set the volume to $after"
# The HUD at the left edge, mid-height: something drawn over the desktop's blue.
hud=$(convert "$shots/quick_controls_dial.png" -crop 1x1+38+560 -depth 8 txt:- | sed -n 2p)
case "$hud" in *"#3060A0"*) fail "no HUD at the left edge ($hud)" ;; esac
echo "ok: the HUD shows ($hud)"

# With the equaliser: its sink becomes the default, the dial still turns the real one.
kill "$app"
wait "$app" 2>/dev/null || true
wpctl set-volume @DEFAULT_AUDIO_SINK@ 1.0
start_island '{"language": "en", "eqEnabled": true}' "EQ: running"
pw-metadata 0 default.audio.sink 2>/dev/null | grep nimbrel_equalizer >/dev/null ||
    fail "the equaliser's sink is not the default output"
eq_before=$(sink_volume nimbrel_equalizer)
turn_dial_down quick_controls_dial_eq.png
after=$(lowered test-sink)
awk -v v="$after" 'BEGIN { exit !(v > 0.55 && v < 0.85) }' ||
    fail "with the equaliser, the real sink's volume is $after after a 40° turn down"
[ "$(sink_volume nimbrel_equalizer)" = "$eq_before" ] ||
    fail "the equaliser's own sink was changed ($eq_before -> $(sink_volume nimbrel_equalizer))"
echo "ok: with the equaliser the dial set the real sink to $after"
