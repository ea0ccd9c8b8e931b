#!/usr/bin/env bash
# The global hot keys of the running program: ⌥⌘N (Alt+Super+N) opens the island and
# closes it again; with text selected in another program (xclip owns PRIMARY), the
# selection key (Super+N) takes that text; switching the hot keys off in the stored
# settings of a new run leaves the combinations to other programs.
# Usage: hotkeys.sh <path to Nimbrel> [<folder for the screenshots>]
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_require xdotool xclip import
e2e_enter xvfb "$@"

xsetroot -solid '#3060a0'
e2e_defaults '{"settings.v1": {"musicEnabled": false, "clockEnabled": false, "weatherEnabled": false, "pokemonWidgetEnabled": false}, "welcome.seen.v1": true}'

start() {
    # Emptied here, not by the background job's redirection, which may come only after the
    # wait below has read the last start's lines.
    : >"$work/log"
    "$nimbrel" >>"$work/log" 2>&1 &
    app=$!
    pids+=("$app")
    e2e_wait_ready "sẵn sàng trên" "not ready"
}
stop() {
    kill -TERM "$app"
    local status=0
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "exit status $status"
}
open_below() { [ "$(pixel 960 195)" = "0,0,0" ]; }

start
grep -q "Hotkeys: 8 of 8 installed" "$work/log" || fail "the eight hot keys were not installed"
move 960 500
wait_for eval '! open_below' || fail "the island was open before any key"

xdotool key super+alt+n
wait_for open_below || fail "Alt+Super+N did not open the island"
[ -z "$shots" ] || import -window root "$shots/hotkeys-open.png"
xdotool key super+alt+n
wait_for eval '! open_below' || fail "Alt+Super+N again did not close the island"

printf '  words from a terminal \n' | xclip -selection primary -quiet >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 600); do [ "$(xclip -selection primary -o 2>/dev/null)" != "" ] && break; sleep 0.1; done
xdotool key super+n
wait_for grep -q "Hotkeys: selection of 21 characters taken" "$work/log" ||
    fail "the selection did not reach the selection action"
grep -q "words from a terminal" "$work/log" && fail "the selected text was logged"
stop

# Switched off: nothing is grabbed (installing happens before the program says it is ready).
printf '%s\n' '{"settings.v1": {"hotkeysEnabled": false, "musicEnabled": false}, "welcome.seen.v1": true}' \
    >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
start
grep -q "Hotkeys: .* installed" "$work/log" && fail "hot keys were grabbed while switched off"
stop
echo "ok: Alt+Super+N opens and closes the island, the selection key takes PRIMARY, switched off nothing is grabbed"
