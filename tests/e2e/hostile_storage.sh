#!/usr/bin/env bash
# The real program started on what users and crashes leave behind: a settings folder linked
# in from a dotfile repository, layout lengths of a million and a billion points in the
# settings, and temporaries of saves cut short. It must be ready promptly, keep its window
# within the screen, clear the temporaries, save through the link, and stop on SIGTERM with
# its settings whole.
# Usage: hostile_storage.sh <path to Nimbrel>
set -euo pipefail
nimbrel="$1"
here="$(cd "$(dirname "$0")" && pwd)"

source "$here/common.sh"
e2e_enter xvfb "$@"

real="$work/dotfiles/nimbrel"
mkdir -p "$real" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/Nimbrel/Equalizer" "$HOME/.nimbrel/queue"
ln -s "$real" "$XDG_CONFIG_HOME/Nimbrel"
cat >"$real/defaults.json" <<'EOF'
{"welcome.seen.v1": true,
 "settings.v1": {"collapsedWidth": 1000000.0, "collapsedHeight": 1000000.0,
                 "compactExtend": 1000000000.0, "panelWidth": 1000000000.0}}
EOF
stale=("$real/defaults.json.nbtmp-AbC123" "$real/defaults.json.q1W2e3"
       "$XDG_DATA_HOME/Nimbrel/Equalizer/previous-output.json.Xy12Zq"
       "$HOME/.nimbrel/1765870000-0F8FAD5B-D9CB-469F-A165-70867728950E.json.nbtmp-aB3xY9")
for f in "${stale[@]}"; do printf '{"half' >"$f"; touch -d '2 hours ago' "$f"; done

start=$(date +%s.%N)
"$nimbrel" >"$work/log" 2>&1 &
pid=$!
pids+=($pid)
e2e_wait_ready "sẵn sàng trên" "not ready within 30 s"
ready=$(date +%s.%N)
awk -v a="$start" -v b="$ready" 'BEGIN { printf "ready after %.2f s\n", b - a }'

for f in "${stale[@]}"; do [ ! -e "$f" ] || fail "stale temporary left: $f"; done

# The island window fits the 1920 × 1080 screen.
wid=""
for _ in $(seq 600); do
    wid=$(xdotool search --onlyvisible --name '^Nimbrel$' 2>/dev/null | head -1) && [ -n "$wid" ] && break
    sleep 0.1
done
[ -n "$wid" ] || fail "no island window"
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "island window ${WIDTH}x${HEIGHT}"
[ "$WIDTH" -le 1920 ] && [ "$HEIGHT" -le 1080 ] || fail "window ${WIDTH}x${HEIGHT} exceeds the screen"
# Still drawing: the pointer at the top centre opens the island. Ready is said before the
# first frame, which a busy machine may take seconds to draw; the quit below is judged from
# a running island, not from one still in its first frame.
for _ in $(seq 600); do grep -q "first frame shown" "$work/log" && break; sleep 0.1; done
grep -q "first frame shown" "$work/log" || fail "no first frame within 30 s"
xsetroot -solid '#3060a0'
move 960 5
# Opened (its black panel over the desktop): the quit below is judged from an island at
# rest, not from one still building its first opening on a busy machine.
# A window not yet painted can read black for a moment too: the panel counts once it stays.
panel_stays() { [ "$(pixel 960 195)" = "0,0,0" ] && sleep 0.5 && [ "$(pixel 960 195)" = "0,0,0" ]; }
wait_for panel_stays || fail "the pointer did not open the island"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "exited"

kill -TERM "$pid"
status=0
# SIGTERM quits cleanly (the settings saved, the windows closed) and the process ends with
# status 0. Where the machine is too busy for that within the grace period, the last resort
# ends it 5 s after the signal with status 143 and says so in the log; the settings were
# saved shortly after each change, so the files below must be whole either way.
for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running 30 s after SIGTERM"
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
    [ "$status" -eq 143 ] && grep -q "still quitting 5 s after signal 15; exiting at once" "$work/log" ||
        fail "exit status $status after SIGTERM"
    echo "ended by the last resort: the clean quit did not finish within 5 s on this machine"
fi
# Quitting closes the windows: nothing shapes one after it is closed.
! grep -q "before the window was created" "$work/log" || fail "a window was shaped after it closed"

# Saved through the link, into the real folder: the program's own document (every setting,
# not only the four written above), whole, with the lengths brought within what a screen
# shows (16384 points).
[ -L "$XDG_CONFIG_HOME/Nimbrel" ] || fail "the link was replaced"
python3 - "$real/defaults.json" <<'PY' || fail "settings not saved through the link: $(head -c 300 "$real/defaults.json")"
import json, sys
with open(sys.argv[1]) as f:
    stored = json.load(f)["settings.v1"]
assert len(stored) > 4, "only the settings written by the test"
assert stored["collapsedWidth"] == 16384 and stored["panelWidth"] == 16384, "lengths not clamped"
PY
leftovers=$(find "$real" -name 'defaults.json.*' | wc -l)
[ "$leftovers" -eq 0 ] || fail "temporaries in the real folder: $(ls -a "$real")"
echo "ok: ready, window within the screen, temporaries cleared, saved through the link"
