#!/usr/bin/env bash
# The island answers at once in the running program:
# - on a first start in a fresh home, the welcome comes up under a pointer that a mouse
#   (small relative moves) left where its start button appears while the program started;
#   the first click on the button, with no movement after it, ends the welcome;
# - Alt+Super+L with the pointer far from the island, and no movement after it, opens the
#   island locked; pressed again, it closes it.
# Usage: island_answers.sh <path to Nimbrel> [<folder for the screenshots>]
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_require xdotool import
e2e_enter xvfb "$@"
fail_shot=island-answers-fail

start() {
    # Emptied here, not by the background job's redirection, which may come only after the
    # wait below has read the last start's lines.
    : >"$work/log"
    "$nimbrel" >>"$work/log" 2>&1 &
    app=$!
    pids+=("$app")
}
stop() {
    kill -TERM "$app"
    local status=0
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "exit status $status"
}
seen() { grep '"welcome.seen.v1": true' "$XDG_CONFIG_HOME/Nimbrel/defaults.json" >/dev/null 2>&1; }

# A fresh home: no stored settings at all. The pointer goes up to where the welcome's start
# button comes (the middle of the welcome's lower part) while the program starts.
xdotool mousemove 955 700
start
e2e_wait_log "Pointer: watching raw pointer events" "the program does not follow the pointer"
for _ in $(seq 1 26); do
    xdotool mousemove_relative -- 0 -20
    sleep 0.03
done
e2e_wait_log "Welcome: shown" "no welcome on a first start"
# The button shows once the word has been written: white on the black island, left of its
# title.
button_shown() {
    local r g b
    IFS=, read -r r g b <<<"$(pixel 900 184)"
    [ "$r" -ge 240 ] && [ "$g" -ge 240 ] && [ "$b" -ge 240 ]
}
e2e_until 90 button_shown || fail "the start button did not show"
shot island-answers-welcome
xdotool click 1
e2e_until 20 seen || fail "the first click on the start button did not end the welcome"
e2e_wait_log "Welcome: finished" "the welcome did not end"
stop
echo "ok: the first click on the welcome's button, under a pointer at rest, ended it"

# The lock's hot key with the pointer far from the island: it opens at once, locked.
e2e_defaults '{"settings.v1": {"language": "en", "musicEnabled": false, "weatherEnabled": false, "pokemonEnabled": false}, "welcome.seen.v1": true}'
move 960 900
start
e2e_wait_ready "sẵn sàng trên" "not ready"
desktop=$(pixel 100 700)
open_now() { [ "$(pixel 960 60)" != "$desktop" ]; }
open_now && fail "the island was open before the hot key"
xdotool key super+alt+l
e2e_until 10 open_now || fail "Alt+Super+L did not open the island without a pointer movement"
shot island-answers-locked
xdotool key super+alt+l
e2e_until 10 eval '! open_now' || fail "Alt+Super+L again did not close the island"
stop
echo "ok: Alt+Super+L opened the island locked at once and closed it again"
