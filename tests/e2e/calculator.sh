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
e2e_wait_log "sẵn sàng trên" "not ready"
move 960 700

# The x of the n-th tab button of the island's header: runs of columns with bright text in
# the header's band, from just inside the island's left edge to its centre.
tab_x() {
    (import -window root -crop 480x14+480+9 png:- 2>/dev/null | convert - +repage \
        -colorspace gray -depth 8 txt:- 2>/dev/null |
        awk -F'[,: ]+' -v want="$1" '
            NR > 1 { v = $0; sub(/.*gray\(/, "", v); sub(/\).*/, "", v); v = v + 0
                     if (v > top[$1] + 0) top[$1] = v; if (!($1 in low) || v < low[$1]) low[$1] = v }
            END {
                for (x = 0; x < 480 && !(low[x] < 25); x++) {}
                x += 12
                for (; x < 480; x++) {
                    bright = top[x] > 90
                    if (bright && !inrun) { start = x; inrun = 1 }
                    if (bright) last = x
                    if (!bright && inrun && x - last > 10) {
                        runs++
                        if (runs == want) { print int((start + last) / 2) + 480; exit }
                        inrun = 0
                    }
                }
            }') || true
}
glide() { # from_x from_y to_x to_y
    local i
    for i in $(seq 1 8); do
        move "$(($1 + ($3 - $1) * i / 8))" "$(($2 + ($4 - $2) * i / 8))"
        sleep 0.04
    done
}
settled_tab_x() {
    local x previous="none"
    for _ in $(seq 40); do
        x=$(tab_x "$1")
        [ -n "$x" ] && [ "$x" = "$previous" ] && { echo "$x"; return; }
        previous="$x"
        sleep 0.25
    done
}

# The header lists the nook and the calculator.
glide 960 700 960 4
tab=$(settled_tab_x 2)
[ -n "$tab" ] || fail "no calculator tab button in the island's header"
glide 960 4 "$tab" 16
xdotool click 1
# Into the pane, beside the keys (a click there presses none), and click for the keyboard.
glide "$tab" 16 790 300
xdotool click 1

# The bright (white) pixels of the calculator's upper part: the number, not the dimmer
# expression line above it. A digest of the thresholded picture, once it stays the same.
display_digest() {
    import -window root -crop 400x260+760+0 png:- 2>/dev/null | convert - +repage \
        -colorspace gray -threshold 80% -depth 1 gray:- | md5sum | cut -d' ' -f1
}
settled_digest() {
    local d previous="none"
    for _ in $(seq 40); do
        d=$(display_digest)
        [ "$d" = "$previous" ] && { echo "$d"; return; }
        previous="$d"
        sleep 0.25
    done
}
# Types keys, then waits until the display shows something other than `$1` and settles.
type_until_changed() {
    local before="$1" d
    shift
    xdotool key --delay 60 "$@"
    for _ in $(seq 40); do
        d=$(settled_digest)
        [ -n "$d" ] && [ "$d" != "$before" ] && { echo "$d"; return; }
        sleep 0.25
    done
    echo "$before"
}

zero=$(settled_digest)
[ -n "$zero" ] || fail "the calculator's display never settled"
sum=$(type_until_changed "$zero" 1 2 plus 7 Return)
[ "$sum" != "$zero" ] || fail "typing 12+7= changed nothing on the display"
shot calculator-19
cleared=$(type_until_changed "$sum" Escape)
[ "$cleared" = "$zero" ] || fail "Escape did not bring back the empty display"
typed=$(type_until_changed "$zero" 1 9)
[ "$typed" = "$sum" ] || fail "12+7= does not show as 19 does"

type_until_changed "$typed" Escape >/dev/null
product=$(type_until_changed "$zero" 9 asterisk 9 Return)
[ "$product" != "$sum" ] || fail "9*9= shows the same as 12+7="
type_until_changed "$product" Escape >/dev/null
typed=$(type_until_changed "$zero" 8 1)
[ "$typed" = "$product" ] || fail "9*9= does not show as 81 does"

grep -E "Nimbrel/Tools/.*(Error|Unable|undefined|TypeError|Cannot)" "$work/log" && fail "QML warnings"
kill -TERM "$app"
wait "$app" || fail "quit with status $?"
echo "ok: typed sums showed 19 and 81 in the island's calculator"
