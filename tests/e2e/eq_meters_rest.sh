#!/usr/bin/env bash
# The equaliser's meters stop with the audio and start with it again, in the real program on
# a headless PipeWire: while a sweep plays the band meters move; once the player stops the
# meters' timer stops (the program's debug log says so) and the band row comes to rest, dark;
# when it plays again the meters run and move again. Each step waits for what it looks for,
# with room for a busy machine; how soon the meters rest is the controller's own test.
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
# The last thing the meters said: "running" or "rest".
meters() { grep -o "EQ: meters \(running\|at rest\)" "$work/log" | tail -1 | sed 's/.* //'; }
# A sweep, so the meters keep moving from band to band (quiet enough not to clip); long
# enough for a slow run, as the player is stopped by the script.
sox -n -r 48000 -c 2 "$work/sweep.wav" synth 120 sine 60-12000 vol 0.4
eq_open_panel "$nimbrel"
shot silent

# Whether the band row changes between two screenshots half a second apart ($1, $2: their
# names); the number of changed pixels is left in $changes.
changes=0
band_moves() {
    shot "$1"
    sleep 0.5
    shot "$2"
    changes=$(eq_band_changes "$work/$1.png" "$work/$2.png")
    [ "$changes" -gt 200 ] 2>/dev/null
}
# Whether the band row stays the same for a second and a half ($1, $2 as above).
band_still() {
    shot "$1"
    sleep 1.5
    shot "$2"
    changes=$(eq_band_changes "$work/$1.png" "$work/$2.png")
    [ "$changes" -eq 0 ] 2>/dev/null
}

play
eq_until 30 band_moves playing1 playing2 ||
    fail "the meters do not move while the sweep plays ($changes)"
moving=$changes

# The player stops: the meters go to rest (their timer stops), and the band row comes to
# rest without them lit.
resting=$(rests)
kill "$player"
wait "$player" 2>/dev/null || true
eq_until 30 eval '[ "$(rests)" -gt "$resting" ]' ||
    fail "the meters' timer still runs after the sound stopped"
eq_until 30 band_still stopped1 stopped2 ||
    fail "the band row still changes after the sound stopped ($changes)"
lit=$(( $(eq_greens "$work/stopped2.png") - $(eq_greens "$work/silent.png") ))
[ "$lit" -le 20 ] || fail "meters still shown after the sound stopped ($lit pixels)"

# Sound again: the meters come back and move, and stay running while it plays (a machine
# too busy to deliver sound for half a second may rest them, but then sound wakes them).
running=$(runs)
play
eq_until 30 eval '[ "$(runs)" -gt "$running" ]' ||
    fail "the meters did not start again with the sound"
eq_until 30 band_moves again1 again2 ||
    fail "the meters did not start again with the sound ($changes)"
again=$changes
eq_until 10 eval '[ "$(meters)" = running ]' || fail "the meters went to rest while sound plays"
echo "ok: meters move ($moving px), rest after the sound stops, move again ($again px)"
