#!/usr/bin/env bash
# The translate-selection hot key in the running program, against a loopback stand-in for
# the translation service: with text selected in another program (xclip owns PRIMARY),
# Super+N sends that text (trimmed, fully encoded) to the service once, the island opens on
# its translator and reads the reply; the text itself is never logged.
# Usage: translate_selection.sh <path to Nimbrel> [<folder for the screenshots>]
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_require xdotool xclip import
e2e_enter xvfb "$@"

xsetroot -solid '#3060a0'
e2e_fixture translate_fixture.py "$work/requests"

e2e_defaults '{"settings.v1": {"musicEnabled": false, "weatherEnabled": false, "pokemonWidgetEnabled": false, "pokemonEnabled": false, "translateTo": "vi", "translateAutoCloseSeconds": 0}, "welcome.seen.v1": true}'
NIMBREL_TRANSLATE_HOST="http://127.0.0.1:$(cat "$work/port")" "$nimbrel" >"$work/log" 2>&1 &
app=$!
pids+=("$app")
e2e_wait_ready "sẵn sàng trên" "not ready"
open_below() { [ "$(pixel 960 195)" = "0,0,0" ]; }
move 960 500

printf '  C++ & friends \n' | xclip -selection primary -quiet >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 600); do [ "$(xclip -selection primary -o 2>/dev/null)" != "" ] && break; sleep 0.1; done
xdotool key super+n
for _ in $(seq 600); do grep -q "Translate: translated" "$work/log" && break; sleep 0.1; done
grep -q "Translate: translated 13 characters" "$work/log" || fail "no translation: $(grep -E 'Translate|Hotkeys' "$work/log")"
[ "$(grep -c translate_a "$work/requests")" -eq 1 ] || fail "requests: $(cat "$work/requests")"
grep -q "&q=C%2B%2B%20%26%20friends$" "$work/requests" || fail "query: $(cat "$work/requests")"
# The island stays open on the translator (no auto-close here, which a busy machine could
# reach before the island is drawn).
for _ in $(seq 600); do open_below && break; sleep 0.1; done
open_below || fail "the island did not open on the translator"
[ -z "$shots" ] || import -window root "$shots/translate-selection.png"
grep -q "friends" "$work/log" && fail "the selected text was logged"
grep -E "Nimbrel/Tools/.*(Error|Unable|undefined|TypeError|Cannot)" "$work/log" && fail "QML warnings"
kill -TERM "$app"
wait "$app" || fail "quit with status $?"
echo "ok: Super+N sent the selection to the translator once and the island opened on it"
