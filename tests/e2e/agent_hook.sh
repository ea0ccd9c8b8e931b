#!/usr/bin/env bash
# Coding-agent events end to end: with Nimbrel stopped, `Nimbrel hook` queues the event and
# the next start drains it; with Nimbrel running, a finished agent makes the island peek.
# Usage: agent_hook.sh <path to Nimbrel> [<folder for the screenshots>]
# Runs on its own Xvfb display with a compositor, so the island's transparent parts show.
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_enter xvfb "$@"

# Pixels of the agent views' "done" green (glyph, tile rim, dots, labels) in the island's
# area, or in the area given as WxH+X+Y; with a file, in that earlier capture. Judged by
# their hue, not by one exact shade: a view caught while it fades in over the black island
# is a darker green, and still counts.
capture() { import -window root -crop "${1:-700x260+610+0}" +repage "png:${2:--}" 2>/dev/null; }
green_in() {
    convert "$1" -fx '(g > 1.4*r && g > 1.25*b && g > 0.12) ? 1 : 0' \
        -format "%[fx:round(mean*w*h)]" info:
}
done_green() { capture "${1:-}" | green_in png:-; }
xsetroot -solid '#3060a0'
# No agent sound: without a sound server, setting up audio can hold the program up for
# longer than the peek lasts.
mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
# The nook holds no widget but the agents' (which shows only while agents are active); no
# wild Pokémon comes up during a long (busy) run.
printf '{"settings.v1": {"agentSoundEnabled": false, "musicEnabled": false, "clockEnabled": false, "weatherEnabled": false, "pokemonWidgetEnabled": false, "pokemonEnabled": false}, "welcome.seen.v1": true}\n' >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"

# Stopped: the event waits in the queue; the command still succeeds at once.
"$nimbrel" hook --agent claude --event Stop --session s0 --project /tmp/p --message "Queued" ||
    fail "hook failed while Nimbrel was stopped"
[ "$(find "$work/.nimbrel/queue" -type f | wc -l)" -eq 1 ] || fail "the event was not queued"

"$nimbrel" >"$work/log" 2>&1 &
pid=$!
pids+=("$pid")
e2e_wait_ready "sẵn sàng trên" "not ready"
grep -q "drained 1 queued events" "$work/log" || fail "the queued event was not drained"
[ "$(find "$work/.nimbrel/queue" -type f | wc -l)" -eq 0 ] || fail "the queue was not emptied"
# The desktop below the island shows (a busy machine's compositor may take a while to paint
# it; an open island would stay black).
for _ in $(seq 600); do [ "$(pixel 960 195)" != "0,0,0" ] && break; sleep 0.1; done
[ "$(pixel 960 195)" != "0,0,0" ] || fail "island open before any event"

# Running: a finished agent peeks.
"$nimbrel" hook --agent claude --event Stop --session s1 --project /tmp/p --message "Done" ||
    fail "hook failed"
# The peek lasts 3.5 s: each check judges the sample it waited for, not a later one taken
# after the peek may have ended on a busy machine.
below=
for _ in $(seq 600); do below=$(pixel 960 195) && [ "$below" = "0,0,0" ] && break; sleep 0.1; done
[ "$below" = "0,0,0" ] || fail "the island did not peek ($below)"
# The peek shows the agent view: its green tile with the check. Captured for as long as the
# peek lasts, however few captures a busy machine allows in that time, and judged after it
# by the capture that shows the most of the view.
green=0
for i in $(seq 300); do
    capture "" "$work/peek-$i.png"
    [ "$(pixel 960 195)" = "0,0,0" ] || break
    # Enough seen: the rest of the peek need not be waited for.
    [ "$(green_in "$work/peek-$i.png")" -ge 40 ] && break
done
for f in "$work"/peek-*.png; do
    [ -e "$f" ] || continue
    g=$(green_in "$f") && [ "$g" -gt "$green" ] && green=$g
done
[ -z "$shots" ] || import -window root "$shots/agent-peek.png"
[ "$green" -ge 40 ] || fail "the peek does not show the agent view ($green green pixels)"
grep -q "AgentMonitor: alert done" "$work/log" || fail "no alert for the finished agent"

# The peek ends; under the pointer the island opens on the nook, which lists a finished
# agent (its green dot and label) while it is done. A done agent counts as active for 30 s
# only, which a loaded machine may spend on the checks above: another one finishes while
# the island is open. Raw pointer events come from relative motion: each absolute move ends
# with a 1 px step.
for _ in $(seq 600); do [ "$(pixel 960 195)" != "0,0,0" ] && break; sleep 0.1; done
[ "$(pixel 960 195)" != "0,0,0" ] || fail "the peek did not end"
xdotool mousemove 960 400 mousemove_relative -- 1 0
sleep 0.3
xdotool mousemove 960 2 mousemove_relative -- 1 0
for _ in $(seq 600); do [ "$(pixel 960 195)" = "0,0,0" ] && break; sleep 0.1; done
[ "$(pixel 960 195)" = "0,0,0" ] || fail "the island did not open under the pointer"
"$nimbrel" hook --agent claude --event Stop --session s2 --project /tmp/p --message "Done too" ||
    fail "hook failed"
# Judged below the open island's header, where the closed island's own green dot never is.
# Each look takes seconds on a loaded machine: the wait is bounded by time.
green=0
nook_lists_agent() { green=$(done_green 1000x150+460+45) && [ "$green" -ge 40 ]; }
wait_for nook_lists_agent || true
[ -z "$shots" ] || import -window root "$shots/agent-nook.png"
[ "$green" -ge 40 ] || fail "the open nook does not list the agent ($green green pixels)"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status"
echo "ok: queued while stopped and drained at start; a finished agent peeks with the agent view and shows in the nook"
