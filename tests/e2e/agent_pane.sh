#!/usr/bin/env bash
# The agent monitor's pane end to end: in the settings window's Widgets tab, switching
# Claude Code on writes our hook into ~/.claude/settings.json beside a foreign hook that
# was there; an agent event through that hook command reaches the island; switching it
# off removes only ours.
# Usage: agent_pane.sh <path to Nimbrel> [<folder for the screenshots>]
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_require xdotool import convert python3
source "$here/settings_common.sh"
e2e_enter xvfb "$@"

shot() { [ -z "$shots" ] || import -window root "$shots/agent-pane-$1.png" 2>/dev/null || true; }
fail() {
    echo "FAIL: $*"
    shot fail
    echo "--- log:"
    cat "$work/log" 2>/dev/null || true
    exit 1
}
set -E
trap 'fail "line $LINENO: $BASH_COMMAND"' ERR

mkdir -p "$HOME/.claude"
e2e_defaults '{"settings.v1": {"language": "en", "agentSoundEnabled": false, "musicEnabled": false, "clipboardEnabled": false}, "welcome.seen.v1": true}'
claude="$HOME/.claude/settings.json"
printf '%s\n' '{"hooks": {"Stop": [{"hooks": [{"type": "command", "command": "/usr/local/bin/notify-me"}]}]}, "theme": "dark"}' >"$claude"
xsetroot -solid '#3060a0'

# The commands registered under one event of the file, one a line.
commands() {
    python3 -c 'import json,sys
d=json.load(open(sys.argv[1]))
for g in d.get("hooks",{}).get(sys.argv[2],[]):
    for h in g.get("hooks",[]): print(h.get("command",""))' "$claude" "$1"
}

"$nimbrel" >"$work/log" 2>&1 &
app=$!
pids+=($app)
e2e_wait_ready "sẵn sàng trên" "Nimbrel did not come up"
sleep 1

open_settings
echo "settings window at $X,$Y ${WIDTH}x$HEIGHT"
# The Widgets tab, its first group ("On island") and the agent monitor's row (the ninth).
open_widgets_group 0
xdotool mousemove "$(widget_title_x)" "$(widget_row_y 8)" click 1
sleep 1
# The pane's form scrolled to its end: the hook switches of the eleven agents, then
# "How it works".
xdotool mousemove $((X + 600)) $((Y + HEIGHT / 2))
for _ in $(seq 30); do xdotool click 5; done
sleep 0.5
shot hooks

# Claude Code's switch, the first hook row, where the form scrolled to its end puts it in
# the 900 × 980 window (measured on the test display; the screenshot "hooks" shows it).
switch_x=$((X + 836))
claude_y=$((Y + 422))
xdotool mousemove "$switch_x" "$claude_y" click 1
# The settings file is written shortly after the click: up to 60 s on a busy machine.
for _ in $(seq 600); do commands Stop | grep -- '--agent claude' >/dev/null && break; sleep 0.1; done
shot claude-on
commands Stop | grep -- '--agent claude' >/dev/null || fail "the switch did not add our hook"
commands Stop | grep -x '/usr/local/bin/notify-me' >/dev/null || fail "the foreign hook was lost"
[ "$(commands Stop | grep -c -- '--agent claude')" -eq 1 ] || fail "our hook was not written once"
grep -q '"theme": "dark"' "$claude" || fail "the file's other settings were lost"
[ ! -e "$HOME/.codex" ] || fail "an agent the user did not switch on was written"

# The hook command as the agent would run it reaches the island.
hook=$(commands Stop | grep -- '--agent claude')
echo '{"session_id": "pane-1", "cwd": "/tmp/project", "hook_event_name": "Stop"}' |
    bash -c "$hook" || fail "the hook command failed"
for _ in $(seq 600); do grep -q "AgentMonitor: alert done" "$work/log" && break; sleep 0.1; done
grep -q "AgentMonitor: alert done" "$work/log" || fail "the hook's event did not reach the island"

xdotool mousemove "$switch_x" "$claude_y" click 1
for _ in $(seq 600); do commands Stop | grep -- '--agent claude' >/dev/null || break; sleep 0.1; done
shot claude-off
[ "$(commands Stop)" = "/usr/local/bin/notify-me" ] || fail "switching off did not leave only the foreign hook"

kill -TERM "$app"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "ok: the Claude Code switch writes our hook beside a foreign one, its event reaches the island, and off removes only ours"
