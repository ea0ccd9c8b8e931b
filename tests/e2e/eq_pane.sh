#!/usr/bin/env bash
# The equaliser switched on from its own settings pane, on a headless PipeWire: in the
# Widgets tab's "Tools" group the equaliser's row opens its pane; the pane's switch starts
# the equaliser (its chain plays to the default output and its sink is the default), the
# setting is saved, and switching it off again hands the default output back.
# Usage: eq_pane.sh <path to Nimbrel> [<folder for the screenshots>]
# Runs on its own Xvfb display with a compositor; exits 77 (skipped) without PipeWire.
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
source "$here/eq_common.sh"
source "$here/settings_common.sh"
eq_tools_or_skip import convert
e2e_enter xvfb "$@"

defaults="$XDG_CONFIG_HOME/Nimbrel/defaults.json"
shot() { [ -z "$shots" ] || import -window root "$shots/eq-pane-$1.png" 2>/dev/null || true; }
fail() {
    echo "FAIL: $*"
    shot fail
    echo "--- log:"
    cat "$work/log" 2>/dev/null || true
    exit 1
}
set -E
trap 'fail "line $LINENO: $BASH_COMMAND"' ERR

eq_start_pipewire
mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
printf '%s\n' '{"settings.v1": {"language": "en", "eqEnabled": false, "clipboardEnabled": false, "musicEnabled": false}, "welcome.seen.v1": true}' \
    >"$defaults"
xsetroot -solid '#3060a0'

"$nimbrel" >"$work/log" 2>&1 &
app=$!
pids+=($app)
e2e_wait_ready "sẵn sàng trên" "Nimbrel did not come up"
sleep 1
! grep -q "EQ: running" "$work/log" || fail "the equaliser ran while switched off"

open_settings
echo "settings window at $X,$Y ${WIDTH}x$HEIGHT"
# The equaliser's row is the third of "Tools"; its title opens the pane.
open_widgets_group 2
xdotool mousemove "$(widget_title_x)" "$(widget_row_y 2)" click 1
sleep 1
shot pane

# The pane's "Enable system EQ" switch, where the 900 × 980 window puts it on the test
# display (the screenshot "pane" shows it).
switch() { xdotool mousemove $((X + 837)) $((Y + 297)) click 1; }
default_sink() { pw-metadata 0 default.audio.sink 2>/dev/null | grep -o '"name": *"[^"]*"' | head -1; }
switch
for _ in $(seq 600); do grep -q "EQ: running" "$work/log" && break; sleep 0.1; done
shot on
grep -q "EQ: running" "$work/log" || fail "the pane's switch did not start the equaliser"
grep -q "EQ: PipeWire chain up, playing to test-sink" "$work/log" ||
    fail "the equaliser does not play to the output that was the default"
for _ in $(seq 600); do default_sink | grep nimbrel_equalizer >/dev/null && break; sleep 0.1; done
default_sink | grep nimbrel_equalizer >/dev/null || fail "the equaliser's sink is not the default ($(default_sink))"
for _ in $(seq 600); do grep -qE '"eqEnabled": *true' "$defaults" && break; sleep 0.1; done
grep -qE '"eqEnabled": *true' "$defaults" || fail "the switch was not saved"

# Off again: the previous output is the default once more.
switch
for _ in $(seq 600); do default_sink | grep test-sink >/dev/null && break; sleep 0.1; done
shot off
default_sink | grep test-sink >/dev/null || fail "switching off did not give the output back ($(default_sink))"
kill -0 "$app" 2>/dev/null || fail "Nimbrel ended"
echo "ok: the equaliser's pane switches it on (its sink the default, playing to test-sink) and off again"
