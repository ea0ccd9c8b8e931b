#!/usr/bin/env bash
# Per-application volumes as a listener hears them, on a headless PipeWire with
# pipewire-pulse: the equaliser on with a −6 dB pre-amp and the output below full volume.
# Two players that name themselves play at once, "Alpha Tone" (440 Hz) with a volume of 50 %
# stored from an earlier run and "Beta Tone" (1 kHz) at 100 %. Each tone's level is read
# from the output sink's monitor (sox, a band around its frequency):
#   - Beta plays through the equaliser and the output volume, as a player no one touched;
#   - Alpha plays 6 dB below it from the start;
#   - on the equaliser's "App volumes" page Beta's slider set to 50 %, 0 % and back to
#     100 % gives −6 dB, silence and the level before; Alpha stays where it was;
#   - the output volume still reaches both, a change of the default output rebuilds the
#     chain without silencing either player, and neither player's stream ends.
# Every level must be within 0.5 dB. Each look records again until the level is reached or
# 30 s have passed, so a busy machine gets the time it needs.
# Usage: eq_app_volumes.sh <path to Nimbrel> [<folder for the screenshots>]
# Runs on its own Xvfb display with a compositor; exits 77 (skipped) without PipeWire.
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
source "$here/eq_common.sh"
eq_tools_or_skip pipewire-pulse wpctl pw-dump jq import convert
e2e_enter xvfb "$@"
fail_shot=eq-app-volumes-fail
set -E
trap 'fail "line $LINENO: $BASH_COMMAND"' ERR

defaults="$XDG_CONFIG_HOME/Nimbrel/defaults.json"
eq_start_pipewire
pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 &
pids+=($!)
for _ in $(seq 600); do [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/pulse/native" ] || { echo "skipped: pipewire-pulse did not start"; exit 77; }

node_id() { pw-dump | jq -r --arg n "$1" '.[] | select(.info.props."node.name" == $n) | .id' | head -1; }
# The sink's own channel volume (linear), as it scales what reaches its monitor.
channel_volume() {
    pw-dump | jq -r --arg n "$1" '.[] | select(.info.props."node.name" == $n)
        | .info.params.Props[]? | select(.channelVolumes != null) | .channelVolumes[0]' | head -1
}

# Tones at −12 dBFS peak (−15.05 dBFS RMS), long enough for the whole run.
sox -n -r 48000 -c 2 -b 16 "$work/alpha.wav" synth 600 sine 440 gain -12
sox -n -r 48000 -c 2 -b 16 "$work/beta.wav" synth 600 sine 1000 gain -12
wpctl set-volume "$(node_id test-sink)" 0.8

eq_open_panel "$nimbrel" '"eqAppMixerEnabled": true, "eqPreamp": -6, "eqAppVolumes": {"org.example.Alpha": 0.5}'
grep -q "EQ: PipeWire chain up, playing to test-sink" "$work/log" || fail "the equaliser does not play to test-sink"

play() { # <wav> <application id> <name>: starts a player; prints its process id
    pw-cat --playback -P "{ application.id = \"$2\" application.name = \"$3\" }" "$1" \
        >"$work/$2.log" 2>&1 &
    echo $!
}
alpha=$(play "$work/alpha.wav" org.example.Alpha "Alpha Tone")
pids+=("$alpha")
beta=$(play "$work/beta.wav" org.example.Beta "Beta Tone")
pids+=("$beta")

sink=test-sink
# Records the sink's monitor for 2 s into $work/rec.wav. The recorder asks for the sink
# itself: the default input could be another sink's monitor.
record() {
    timeout 2 pw-cat --record -P '{ stream.capture.sink = true }' --target "$sink" \
        --rate 48000 --channels 2 --format s16 "$work/rec.wav" 2>/dev/null || true
}
# The RMS level in dB of the band around $1 Hz of the file $2 (−200 for silence).
band_of() {
    local out
    out=$(sox "$2" -n trim 0.4 remix 1 sinc "$(($1 * 8 / 10))-$(($1 * 12 / 10))" stats 2>&1 |
        awk '/RMS lev dB/ { print $4 }')
    case "$out" in "" | -inf) echo -200 ;; *) echo "$out" ;; esac
}
# What the band filter takes off each tone, from the tone files themselves (−15.05 dBFS RMS).
cal440=$(awk -v b="$(band_of 440 "$work/alpha.wav")" 'BEGIN { print -15.05 - b }')
cal1000=$(awk -v b="$(band_of 1000 "$work/beta.wav")" 'BEGIN { print -15.05 - b }')
# The level in dB of the tone of $1 Hz in the last recording.
band_level() {
    local cal=$cal440
    [ "$1" = 440 ] || cal=$cal1000
    awk -v b="$(band_of "$1" "$work/rec.wav")" -v c="$cal" 'BEGIN { printf "%.2f", b + c }'
}
near() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d <= 0.5 && d >= -0.5) }'; }
# Records until the tone of $1 Hz is at $2 dB (within 0.5), or below it when $3 is "below";
# prints the last level; fails after 30 s.
level_becomes() { # <frequency> <dB> [below]
    local deadline=$((SECONDS + 30)) level
    while :; do
        record
        level=$(band_level "$1")
        if [ "${3:-}" = below ]; then
            awk -v a="$level" -v b="$2" 'BEGIN { exit !(a < b) }' && break
        else
            near "$level" "$2" && break
        fi
        [ "$SECONDS" -lt "$deadline" ] || { echo "$level"; return 1; }
    done
    echo "$level"
}
both_alive() { kill -0 "$alpha" 2>/dev/null && kill -0 "$beta" 2>/dev/null; }
# Whether the page shows both players' rows: the names' light pixels in each row's box.
eq_page_lists_the_tones() {
    import -window root "$work/page.png"
    local row
    for row in 89 122; do
        [ "$(convert "$work/page.png" -crop 110x14+800+$((row - 7)) +repage -fuzz 35% -fill white \
            -opaque white -fill black +opaque white -format '%[fx:round(mean*w*h)]' info:)" -gt 20 ] ||
            return 1
    done
}

# What an untouched player gives: −15.05 dBFS, the pre-amp's −6 dB and the output volume.
expected() { awk -v v="$(channel_volume "$sink")" -v d="${1:-0}" \
    'BEGIN { printf "%.2f", -15.05 - 6 + 20 * log(v) / log(10) + d }'; }
unity=$(expected)
echo "output volume $(channel_volume test-sink): an untouched player should be at $unity dB"
beta0=$(level_becomes 1000 "$unity") || fail "Beta is at $beta0 dB, not $unity dB (through the equaliser and the output volume)"
alpha0=$(level_becomes 440 "$(expected -6.02)") ||
    fail "Alpha, stored at 50 %, is at $alpha0 dB, not $(expected -6.02) dB"
echo "ok: at the start Beta (100 %) $beta0 dB, Alpha (stored 50 %) $alpha0 dB"
grep "EQ mixer: session org.example.Alpha" "$work/log" >/dev/null || fail "no session for Alpha's stored volume"

# The "App volumes" page: the second of the panel's pages, behind its dots. On the 1920 ×
# 1080 screen its rows are sorted by name: Alpha at y 89, Beta at y 122; their volume sliders
# (150 wide, an 11 wide knob) start at x 919, so 50 % is 40 right of that.
xdotool mousemove 966 335 click 1
slider_x=919
beta_y=122
e2e_until 30 eq_page_lists_the_tones ||
    { shot eq-app-volumes-page; fail "the App volumes page does not show the two players"; }
shot eq-app-volumes-page
stored() { # <application id>: the stored volume, empty when none
    jq -r --arg k "$1" '."settings.v1".eqAppVolumes[$k] // empty' "$defaults" 2>/dev/null
}
# Presses Beta's slider $1 from its left end ($2 "double" for a double click) and waits until
# the volume is stored (or, at 100 %, forgotten); prints it.
set_beta() {
    local before v=""
    before=$(stored org.example.Beta)
    move $((slider_x + $1)) "$beta_y"
    xdotool click --repeat "$([ "${2:-}" = double ] && echo 2 || echo 1)" 1
    for _ in $(seq 300); do
        v=$(stored org.example.Beta)
        [ "$v" != "$before" ] && break
        sleep 0.1
    done
    printf '%.3f\n' "${v:-1}"
}
db() { awk -v v="$1" 'BEGIN { printf "%.2f", 20 * log(v) / log(10) }'; }

half=$(set_beta 40)
awk -v v="$half" 'BEGIN { exit !(v > 0.45 && v < 0.55) }' || fail "Beta's slider set $half, not about 50 %"
beta50=$(level_becomes 1000 "$(expected "$(db "$half")")") ||
    fail "Beta at $half is at $beta50 dB, not $(expected "$(db "$half")") dB"
echo "ok: Beta at $half: $beta50 dB (before $beta0 dB)"
grep "EQ mixer: session org.example.Beta" "$work/log" >/dev/null || fail "no session for Beta"

zero=$(set_beta 0)
[ "$zero" = 0.000 ] || fail "Beta's slider at its left end set $zero, not 0"
# Silence in the 1 kHz band: what Alpha's tone leaves in it through the band filter lies
# near −68 dB here, so below −60 dB nothing of Beta is left.
beta0pc=$(level_becomes 1000 -60 below) || fail "Beta at 0 % still sounds at $beta0pc dB"
echo "ok: Beta at 0 %: $beta0pc dB"

full=$(set_beta 75 double)
[ "$full" = 1.000 ] || fail "a double click on Beta's slider left $full stored"
beta100=$(level_becomes 1000 "$beta0") || fail "Beta back at 100 % is at $beta100 dB, not $beta0 dB"
alpha1=$(level_becomes 440 "$alpha0") || fail "Alpha moved to $alpha1 dB while Beta was set"
echo "ok: Beta back at 100 %: $beta100 dB (its session still runs, at 1.0); Alpha still $alpha1 dB"

# The output volume reaches both players, whether set on the real output or on ours (a
# desktop's volume keys set the default output's, which is the equaliser's sink).
wpctl set-volume "$(node_id test-sink)" 0.6
unity=$(expected)
beta1=$(level_becomes 1000 "$unity") || fail "with the output volume lowered Beta is at $beta1 dB, not $unity dB"
alpha2=$(level_becomes 440 "$(expected -6.02)") ||
    fail "with the output volume lowered Alpha is at $alpha2 dB, not $(expected -6.02) dB"
echo "ok: output volume $(channel_volume test-sink): Beta $beta1 dB, Alpha $alpha2 dB"
wpctl set-volume "$(node_id nimbrel_equalizer)" 0.5
ours=$(db "$(channel_volume nimbrel_equalizer)")
beta2=$(level_becomes 1000 "$(expected "$ours")") ||
    fail "with our sink's volume at $ours dB Beta is at $beta2 dB, not $(expected "$ours") dB"
alpha3=$(level_becomes 440 "$(expected "$(awk -v o="$ours" 'BEGIN { print o - 6.02 }')")") ||
    fail "with our sink's volume at $ours dB Alpha is at $alpha3 dB"
echo "ok: our sink's volume at $ours dB: Beta $beta2 dB, Alpha $alpha3 dB"
wpctl set-volume "$(node_id nimbrel_equalizer)" 1.0
both_alive || fail "a player's stream ended while the volume changed"

# Another default output: the chain rebuilds on it, the sessions with it, and both players
# go on playing there.
pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=test-sink-2 node.description="Test Sink 2" media.class=Audio/Sink object.linger=true audio.position=[FL FR] monitor.channel-volumes=true }' >/dev/null
e2e_until 30 eval '[ -n "$(node_id test-sink-2)" ]' || fail "test-sink-2 did not appear"
pw-metadata 0 default.configured.audio.sink '{"name":"test-sink-2"}' Spa:String:JSON >/dev/null
e2e_until 60 eval 'grep -q "EQ: PipeWire chain up, playing to test-sink-2" "$work/log"' ||
    fail "the equaliser did not move to the new default output"
sink=test-sink-2
unity=$(expected)
beta3=$(level_becomes 1000 "$unity") || fail "on the new output Beta is at $beta3 dB, not $unity dB"
alpha4=$(level_becomes 440 "$(expected -6.02)") ||
    fail "on the new output Alpha is at $alpha4 dB, not $(expected -6.02) dB"
echo "ok: on test-sink-2: Beta $beta3 dB, Alpha $alpha4 dB"

both_alive || fail "a player's stream ended"
echo "ok: per-application volumes scale each player alone, after which the equaliser and the output volume apply"
