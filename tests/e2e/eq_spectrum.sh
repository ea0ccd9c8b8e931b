#!/usr/bin/env bash
# The equaliser end to end on a headless PipeWire: with the equaliser switched on, the
# island's equaliser tab shows the panel, and while a sweep plays through the system's
# output the band meters move (two screenshots of the band area differ).
# Usage: eq_spectrum.sh <path to Nimbrel> [<folder for the screenshots>]
# Runs on its own Xvfb display with a compositor; exits 77 (skipped) without PipeWire.
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_require pipewire wireplumber pw-cli pw-cat pw-metadata sox xdotool import compare convert
e2e_enter xvfb "$@"

shot() {
    import -window root "$work/$1.png"
    [ -z "$shots" ] || cp "$work/$1.png" "$shots/eq-$1.png"
}

# A headless PipeWire with a null sink as the default output.
pipewire >"$work/pipewire.log" 2>&1 &
pids+=($!)
for _ in $(seq 600); do pw-cli info 0 >/dev/null 2>&1 && break; sleep 0.1; done
pw-cli info 0 >/dev/null 2>&1 || { echo "skipped: PipeWire did not start"; exit 77; }
wireplumber >"$work/wireplumber.log" 2>&1 &
pids+=($!)
pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=test-sink node.description="Test Sink" media.class=Audio/Sink object.linger=true audio.position=[FL FR] monitor.channel-volumes=true }' >/dev/null
for _ in $(seq 600); do pw-metadata 0 default.audio.sink 2>/dev/null | grep test-sink >/dev/null && break; sleep 0.1; done
pw-metadata 0 default.audio.sink 2>/dev/null | grep test-sink >/dev/null || fail "no default sink"
# A sweep, so the meters keep moving from band to band (quiet enough not to clip).
sox -n -r 48000 -c 2 "$work/sweep.wav" synth 20 sine 60-12000 vol 0.4

# The equaliser on, and its tab the only tool tab beside the nook.
e2e_defaults '{"settings.v1": {"eqEnabled": true, "fileTrayEnabled": false, "clipboardEnabled": false, "calculatorEnabled": false, "translateEnabled": false, "focusToolEnabled": false, "mirrorEnabled": false, "pokemonEnabled": false, "language": "en"}, "welcome.seen.v1": true}'
xsetroot -solid '#3060a0'

"$nimbrel" >"$work/log" 2>&1 &
pids+=($!)
e2e_wait_log "EQ: running" "the equaliser did not start"
sleep 1

# Open the island, then its equaliser tab (the second tab of the header), and keep the
# pointer on the panel.
move 960 15
sleep 1.5
move 647 16
xdotool click 1
sleep 0.5
move 960 330
sleep 1.5
shot silent

# The band row of the panel, in screen pixels, and the theme's green in it.
area=460x180+730+150
greens() {
    convert "$work/$1.png" -crop "$area" +repage -fuzz 10% -fill white -opaque 'rgb(140,191,148)' \
        -fill black +opaque white -format '%[fx:round(mean*w*h)]' info:
}
[ "$(greens silent)" -gt 100 ] || fail "the equaliser panel is not shown (no band sliders)"

pw-cat --playback "$work/sweep.wav" &
pids+=($!)
sleep 3
shot tone1
sleep 1.5
shot tone2
differ=$(compare -metric AE -crop "$area" "$work/tone1.png" "$work/tone2.png" null: 2>&1 || true)
[ "${differ%% *}" -gt 200 ] 2>/dev/null || fail "the band meters did not move ($differ pixels differ)"
[ "$(greens tone1)" -gt "$(greens silent)" ] || fail "no level meters while the sweep plays"
echo "ok: the equaliser tab shows the panel and its meters move while a sweep plays ($differ pixels)"
