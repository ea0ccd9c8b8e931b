#!/usr/bin/env bash
# The calculator in the running program: the island opened on the calculator's tab by the
# pointer, a click into the pane gives it the keyboard, and typed sums show their result.
# The program tells no one the number it shows, so the display is read back as pixels: the
# result of "12+7=" must draw exactly as a typed "19" does (and "9*9=" as "81"), and the two
# must differ. Escape clears between the cases.
# No window manager runs on the test display, so nothing keeps _NET_ACTIVE_WINDOW and the
# hand-back of the keyboard when the island closes cannot be observed here.
# Usage: calculator.sh <path to Nimbrel> [<folder for the screenshots>]
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_require xdotool import convert md5sum
e2e_enter xvfb "$@"

fail_shot=calculator-fail

e2e_defaults '{"settings.v1": {"language": "en", "musicEnabled": false, "weatherEnabled": false, "pokemonWidgetEnabled": false, "pokemonEnabled": false, "lyricsEnabled": false, "fileTrayEnabled": false, "calculatorEnabled": true}, "welcome.seen.v1": true}'
xsetroot -solid '#3060a0'
"$nimbrel" >"$work/log" 2>&1 &
app=$!
pids+=("$app")
e2e_wait_ready "sẵn sàng trên" "not ready"
move 960 700

# The header lists the nook and the calculator. The island grows and its header fades in:
# the tab is looked for once the header stays put.
glide 960 700 960 4
tab=$(e2e_at_rest 2 120 tab_x 2) || fail "no calculator tab button in the island's header"
glide 960 4 "$tab" 16
xdotool click 1
# The calculator's island is narrower than the nook's, and the tab lies outside it: the
# island lets the pointer follow for a moment only, so it goes straight into the header of
# the calculator's island, clear of its tabs.
move 800 30

# The calculator's face, thresholded to its white: the number (not the dimmer expression
# line above it), the keys' labels and the operator key that is lit (a white key): every
# key typed below changes it. A digest of it.
face_digest() {
    import -window root -crop 400x470+760+0 png:- 2>/dev/null | convert - +repage \
        -colorspace gray -threshold 80% -depth 1 gray:- | md5sum | cut -d' ' -f1
}
# The face's digest while the calculator is shown (its orange operator and equals keys fill
# much of the panel), else nothing.
face() {
    local orange
    orange=$(import -window root -crop 400x470+760+0 png:- 2>/dev/null | convert - +repage \
        -fuzz 10% -fill black +opaque '#ff9f0a' -fill white -opaque '#ff9f0a' \
        -format '%[fx:round(mean*w*h)]' info:) || return 0
    [ "$orange" -gt 6000 ] && face_digest
}
# The face's digest when it differs from $1, else nothing. A face the island no longer
# shows differs too, and then matches none of the results compared below.
face_other_than() {
    local d
    d=$(face_digest)
    [ "$d" = "$1" ] || printf '%s\n' "$d"
}
# Into the pane, beside the keys (a click there presses none), and click for the keyboard,
# once the calculator has opened and stays put.
current=$(e2e_at_rest 2 120 face) || fail "the calculator's pane did not open and settle"
glide 800 30 790 300
xdotool click 1

# Types the keys one at a time, each once the face shows the one before it at rest: a busy
# program may take its time over a key, and a face seen between two keys is no result.
# `current` is the face before the first key and after the last.
press() {
    local key
    for key in "$@"; do
        xdotool key "$key"
        current=$(e2e_at_rest 1 120 face_other_than "$current") ||
            fail "the key $key changed nothing on the calculator"
    done
    [ -n "$(face)" ] || fail "the calculator was gone after the keys $*"
}

zero=$(e2e_at_rest 2 120 face) || fail "the calculator's display never settled"
current=$zero
press 1 2 plus 7 Return
sum=$current
[ "$sum" != "$zero" ] || fail "typing 12+7= changed nothing on the display"
shot calculator-19
press Escape
[ "$current" = "$zero" ] || fail "Escape did not bring back the empty display"
press 1 9
[ "$current" = "$sum" ] || fail "12+7= does not show as 19 does"

press Escape
[ "$current" = "$zero" ] || fail "Escape did not bring back the empty display after 19"
press 9 asterisk 9 Return
product=$current
[ "$product" != "$sum" ] || fail "9*9= shows the same as 12+7="
press Escape
[ "$current" = "$zero" ] || fail "Escape did not bring back the empty display after 81"
press 8 1
[ "$current" = "$product" ] || fail "9*9= does not show as 81 does"

grep -E "Nimbrel/Tools/.*(Error|Unable|undefined|TypeError|Cannot)" "$work/log" && fail "QML warnings"
kill -TERM "$app"
wait "$app" || fail "quit with status $?"
echo "ok: typed sums showed 19 and 81 in the island's calculator"
