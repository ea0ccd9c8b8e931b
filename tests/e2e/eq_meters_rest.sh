#!/usr/bin/env bash
# The equaliser's meters stop with the audio and start with it again, in the real program on
# a headless PipeWire: while a sweep plays the band meters move; within a second after the
# player stops the meters' timer stops (the program's debug log says so) and the band row
# stays still; when it plays again the meters run and move again.
# Usage: eq_meters_rest.sh <path to Nimbrel> [<folder for the screenshots>]
# Runs on its own Xvfb display with a compositor; exits 77 (skipped) without PipeWire.
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
source "$here/eq_common.sh"
eq_tools_or_skip import compare convert
e2e_enter xvfb "$@"

shot() {
    import -window root "$work/$1.png"
    [ -z "$shots" ] || cp "$work/$1.png" "$shots/eq-rest-$1.png"
}
play() {
    pw-cat --playback "$work/sweep.wav" &
    player=$!
    pids+=("$player")
}

eq_start_pipewire
# The meters say when they stop and start.
export QT_LOGGING_RULES="nimbrel.equalizer.debug=true"
rests() { grep -c "EQ: meters at rest" "$work/log" || true; }
runs() { grep -c "EQ: meters running" "$work/log" || true; }
# A sweep, so the meters keep moving from band to band (quiet enough not to clip).
sox -n -r 48000 -c 2 "$work/sweep.wav" synth 20 sine 60-12000 vol 0.4
eq_open_panel "$nimbrel"
shot silent
[ "$(eq_greens "$work/silent.png")" -gt 100 ] || fail "the equaliser panel is not shown"

play
sleep 2
shot playing1
sleep 0.5
shot playing2
moving=$(eq_band_changes "$work/playing1.png" "$work/playing2.png")
[ "$moving" -gt 200 ] 2>/dev/null || fail "the meters do not move while the sweep plays ($moving)"

# The player stops: within a second the meters are down and their timer stops.
resting=$(rests)
kill "$player"
wait "$player" 2>/dev/null || true
sleep 1.2
[ "$(rests)" -gt "$resting" ] || fail "the meters' timer still runs a second after the sound stopped"
shot stopped1
sleep 1.5
shot stopped2
still=$(eq_band_changes "$work/stopped1.png" "$work/stopped2.png")
[ "$still" -eq 0 ] 2>/dev/null || fail "the band row still changes after the sound stopped ($still)"
lit=$(( $(eq_greens "$work/stopped1.png") - $(eq_greens "$work/silent.png") ))
[ "$lit" -le 20 ] || fail "meters still shown a second after the sound stopped ($lit pixels)"

# Sound again: the meters come back.
running=$(runs)
play
sleep 1.5
[ "$(runs)" -gt "$running" ] || fail "the meters did not start again with the sound"
[ "$(rests)" -eq "$(( resting + 1 ))" ] || fail "the meters went to rest again while sound plays"
shot again1
sleep 0.5
shot again2
again=$(eq_band_changes "$work/again1.png" "$work/again2.png")
[ "$again" -gt 200 ] 2>/dev/null || fail "the meters did not start again with the sound ($again)"
echo "ok: meters move ($moving px), rest a second after the sound stops, move again ($again px)"
