#!/usr/bin/env bash
# Clicks on the island's tabs in the running program: with six tabs the nook's header is
# about 1,180 pixels wide, and each tool's pane is far narrower, so a click on a tab leaves
# the pointer outside the new pane. The island must stay open (past the tab switch's grace)
# while the pointer makes its way there, and the pane must then take the pointer, so that
# the next click lands on the island and not on the desktop. Each tab is clicked at its
# place in the widest header, then the nook is clicked again in the pane's own header.
# Usage: island_clicks.sh <path to Nimbrel> [<folder for the screenshots>] [without-compositor]
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_require xdotool import convert
if [ "${3:-}" = without-compositor ]; then
    e2e_enter_without_compositor xvfb "$@"
    fail_shot=island-clicks-plain-fail
else
    e2e_enter xvfb "$@"
    fail_shot=island-clicks-fail
fi

e2e_defaults '{"settings.v1": {"language": "en", "musicEnabled": false, "weatherEnabled": false, "pokemonEnabled": false, "lyricsEnabled": false, "clipboardEnabled": true, "calculatorEnabled": true, "translateEnabled": true, "focusToolEnabled": true}, "welcome.seen.v1": true}'
xsetroot -solid '#3060a0'
"$nimbrel" >"$work/log" 2>&1 &
app=$!
pids+=("$app")
e2e_wait_ready "sẵn sàng trên" "not ready"
move 960 700

# The x of every tab button of the island's header, left to right: runs of columns with
# bright text in the header's band, between the island's left edge and its middle (the
# status corner and the gear are at its right).
tab_xs() {
    (import -window root -crop 1920x14+0+9 png:- 2>/dev/null | convert - +repage \
        -colorspace gray -depth 8 txt:- 2>/dev/null |
        awk -F'[,: ]+' '
            NR > 1 { v = $0; sub(/.*gray\(/, "", v); sub(/\).*/, "", v); v = v + 0
                     if (v > top[$1] + 0) top[$1] = v; if (!($1 in low) || v < low[$1]) low[$1] = v }
            END {
                for (x = 0; x < 960 && !(low[x] < 25); x++) {}
                if (x >= 960) exit
                out = ""
                for (x += 12; x < 960; x++) {
                    bright = top[x] > 90
                    if (bright && !inrun) { start = x; inrun = 1 }
                    if (bright) last = x
                    if (!bright && inrun && x - last > 10) {
                        out = out " " int((start + last) / 2)
                        inrun = 0
                    }
                }
                print substr(out, 2)
            }') || true
}
# Moves the pointer there in small relative steps, as a mouse sends it.
glide() { # from_x from_y to_x to_y
    local i
    xdotool mousemove "$1" "$2"
    for i in $(seq 1 8); do
        xdotool mousemove_relative -- $((($3 - $1) * i / 8 - ($3 - $1) * (i - 1) / 8)) \
            $((($4 - $2) * i / 8 - ($4 - $2) * (i - 1) / 8))
        sleep 0.04
    done
}
# The island is open: 60 pixels below the top edge, where the closed island never reaches,
# the screen is not the desktop's.
open_now() { [ "$(pixel 960 60)" != "$desktop" ]; }
desktop=$(pixel 100 700)
# The pointer is over one of the island's windows (they take input only inside the island's
# zone): the window under it is named as the program's are.
pointer_on_island() {
    local window
    window=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" = Nimbrel ]
}

glide 960 700 960 4
wide=$(e2e_at_rest 2 120 tab_xs) || fail "the island's header did not show"
read -r -a tabs <<<"$wide"
[ "${#tabs[@]}" -eq 6 ] || fail "the header shows ${#tabs[@]} tabs, not six: $wide"
shot island-clicks-header
names=(Nook Tray Clipboard Calculator Translate Focus)
for i in 1 2 3 4 5; do
    name=${names[$i]}
    x=${tabs[$i]}
    glide 960 4 "$x" 16
    xdotool click 1
    # The tab switch keeps the island open for 2 s by itself: it must still be open well
    # after that, the pointer not having moved.
    start=$SECONDS
    while [ $((SECONDS - start)) -lt 4 ]; do
        open_now || fail "$name: the island closed under the pointer after the click on its tab"
        sleep 0.2
    done
    # On to the new pane, in small steps, and a click there: it lands on the island.
    glide "$x" 16 960 100
    e2e_until 10 pointer_on_island || fail "$name: the pane does not take the pointer"
    open_now || fail "$name: the island closed on the way to the pane"
    shot "island-clicks-$name"
    xdotool click 1
    sleep 0.3
    open_now || fail "$name: the click on the pane closed the island"
    pointer_on_island || fail "$name: the pane lost the pointer after a click on it"
    # Back to the nook through the pane's header, whose first tab it is.
    glide 960 100 960 16
    small=$(e2e_at_rest 1 60 tab_xs) || fail "$name: the pane's header did not show"
    read -r -a pane_tabs <<<"$small"
    glide 960 16 "${pane_tabs[0]}" 16
    xdotool click 1
    glide "${pane_tabs[0]}" 16 960 4
    back=$(e2e_at_rest 2 60 tab_xs) || fail "$name: the nook's header did not come back"
    [ "$back" = "$wide" ] || fail "$name: back on the nook the header is at $back, not $wide"
    echo "ok: $name clicked at x $x; the island stayed open and its pane took the next click"
done

# Away from the island, it closes as ever.
glide 960 4 960 700
e2e_until 20 eval '! open_now' || fail "the island stayed open with the pointer away"
kill -TERM "$app"
wait "$app" || fail "quit with status $?"
echo "ok: every tab clicked at its place in the widest header kept the island open"
