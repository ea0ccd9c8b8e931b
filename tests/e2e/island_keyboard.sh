#!/usr/bin/env bash
# The keyboard after a click in the island, under a window manager (Openbox): another
# program's window has the keyboard; a click on a tab of the island gives it back to that
# window at once, while a click into the calculator keeps it in the island until the island
# closes.
# Usage: island_keyboard.sh <path to Nimbrel> [<folder for the screenshots>]
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_require xdotool import convert openbox xlogo xprop
e2e_enter xvfb "$@"
fail_shot=island-keyboard-fail

openbox &
pids+=($!)
e2e_until 30 eval 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "the window manager did not start"

e2e_defaults '{"settings.v1": {"language": "en", "musicEnabled": false, "weatherEnabled": false, "pokemonEnabled": false, "lyricsEnabled": false, "clipboardEnabled": true, "calculatorEnabled": true}, "welcome.seen.v1": true}'
"$nimbrel" >"$work/log" 2>&1 &
app=$!
pids+=("$app")
e2e_wait_ready "sẵn sàng trên" "not ready"

# Another program's window, which takes the keyboard when clicked.
xlogo -geometry 300x200+100+700 -xrm '*input: true' &
pids+=($!)
e2e_until 30 eval 'xdotool search --class xlogo >/dev/null' || fail "no xlogo window"
other=$(xdotool search --class xlogo | head -1)
move 250 800
xdotool click 1
has_keyboard() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
e2e_until 20 has_keyboard "$other" || fail "the other window did not take the keyboard"

island_has_keyboard() {
    local active
    active=$(xdotool getactivewindow 2>/dev/null) || return 1
    [ "$(xdotool getwindowname "$active" 2>/dev/null)" = Nimbrel ]
}

# A tab (the clipboard's, the third button): the keyboard goes back at once, the pointer
# still on the island.
glide 250 800 960 4
tab=$(e2e_at_rest 2 120 tab_x 3) || fail "no clipboard tab in the island's header"
glide 960 4 "$tab" 16
xdotool click 1
e2e_until 10 has_keyboard "$other" ||
    fail "after a click on a tab the keyboard stayed with $(xdotool getactivewindow getwindowname)"
echo "ok: a click on a tab gave the keyboard back to the window that had it"

# Into the calculator (the island's first tab again, then the calculator's), beside its
# keys: the island keeps the keyboard for typing.
glide "$tab" 16 960 16
nook=$(e2e_at_rest 2 60 tab_x 1) || fail "the clipboard pane's header did not show"
glide 960 16 "$nook" 16
xdotool click 1
tab=$(e2e_at_rest 2 120 tab_x 3) || fail "the nook's header did not come back"
calculator=$(e2e_at_rest 2 120 tab_x 4) || fail "no calculator tab"
glide "$nook" 16 "$calculator" 16
xdotool click 1
glide "$calculator" 16 800 30
sleep 1
glide 800 30 790 300
xdotool click 1
e2e_until 10 island_has_keyboard || fail "a click into the calculator did not give it the keyboard"
sleep 1
island_has_keyboard || fail "the calculator lost the keyboard while the island was open"
echo "ok: a click into the calculator kept the keyboard in the island"
kill -TERM "$app"
wait "$app" || fail "quit with status $?"
