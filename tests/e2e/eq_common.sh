# The equaliser's end-to-end set-up, sourced after common.sh and e2e_enter: a headless
# PipeWire with a null sink as the default output, then the island with the equaliser on and
# its tab open under the pointer. Exits 77 (skipped) when PipeWire cannot start.
# shellcheck shell=bash

eq_tools_or_skip() {
    e2e_require pipewire wireplumber pw-cli pw-cat pw-metadata sox xdotool "$@"
}

eq_start_pipewire() {
    pipewire >"$work/pipewire.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 600); do pw-cli info 0 >/dev/null 2>&1 && break; sleep 0.1; done
    pw-cli info 0 >/dev/null 2>&1 || { echo "skipped: PipeWire did not start"; exit 77; }
    wireplumber >"$work/wireplumber.log" 2>&1 &
    pids+=($!)
    pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=test-sink node.description="Test Sink" media.class=Audio/Sink object.linger=true audio.position=[FL FR] monitor.channel-volumes=true }' >/dev/null
    for _ in $(seq 600); do pw-metadata 0 default.audio.sink 2>/dev/null | grep test-sink >/dev/null && break; sleep 0.1; done
    pw-metadata 0 default.audio.sink 2>/dev/null | grep test-sink >/dev/null || fail "no default sink"
}

# Runs the command (the further arguments) every 0.2 s until it succeeds; fails (status 1)
# once $1 seconds have passed without.
eq_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

# Starts the island (program $1) with the equaliser on and its tab the only tool tab beside
# the nook, opens the island and the tab, and leaves the pointer on the panel. Sets $app.
# $2, when given, holds more settings, as JSON members ("key": value, …).
# Each step waits for what it brings about, not for a time: a busy machine may take seconds
# to draw the opening, so the pointer and the tab are tried again until the panel shows.
eq_open_panel() {
    e2e_defaults '{"settings.v1": {'"${2:+$2, }"'"eqEnabled": true, "fileTrayEnabled": false, "clipboardEnabled": false, "calculatorEnabled": false, "translateEnabled": false, "focusToolEnabled": false, "mirrorEnabled": false, "pokemonEnabled": false, "language": "en"}, "welcome.seen.v1": true}'
    xsetroot -solid '#3060a0'
    "$1" >"$work/log" 2>&1 &
    app=$!
    pids+=("$app")
    e2e_wait_log "EQ: running" "the equaliser did not start"
    e2e_wait_log "first frame shown" "the island was not drawn"
    local _
    for _ in 1 2 3 4 5; do
        # The pointer at the top centre opens the island (its black panel over the desktop).
        move 960 15
        eq_until 20 eq_island_open || true
        move 647 16
        xdotool click 1
        move 960 330
        eq_until 20 eq_panel_shown && return 0
    done
    fail "the equaliser panel is not shown"
}

eq_island_open() { [ "$(pixel 960 195)" = "0,0,0" ]; }

# Whether the equaliser panel shows: its band row has the theme's green (the thumbs).
eq_panel_shown() {
    import -window root "$work/panel.png"
    [ "$(eq_greens "$work/panel.png")" -gt 100 ]
}

# The band row of the panel, in screen pixels, as the panel is laid out on a 1920 wide screen.
eq_band_area=460x180+730+150

# How many pixels of the band row in screenshot $1 show the theme's green (meters, thumbs).
eq_greens() {
    convert "$1" -crop "$eq_band_area" +repage -fuzz 10% -fill white -opaque 'rgb(140,191,148)' \
        -fill black +opaque white -format '%[fx:round(mean*w*h)]' info:
}

# How many pixels of the band row differ between screenshots $1 and $2.
eq_band_changes() {
    local out
    out=$(compare -metric AE -crop "$eq_band_area" "$1" "$2" null: 2>&1 || true)
    echo "${out%% *}"
}
