#!/usr/bin/env bash
# The water reminder in the running program: with the water item in the right compact slot
# and the rose theme, the closed island shows the drop in the theme's colour; with the
# reminder on at its shortest interval and auto-logging on, the island peeks with the
# reminder within a minute and, since the display saw input just before, counts one drink
# into defaults.json when it quits. The water views load without a QML warning.
# Usage: water_island.sh <path to Nimbrel> [<folder for the screenshots>]
# Runs on its own Xvfb display with a compositor and a private session bus.
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_enter xvfb "$@"

# Pixels of the rose accent (255, 115, 168) in a region "WxH+X+Y".
rose_pixels() {
    import -window root -crop "$1" -depth 8 txt:- 2>/dev/null | sed -n '2,$p' |
        sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/' |
        awk '$1 > 200 && $2 > 80 && $2 < 160 && $3 > 120 && $3 < 210 { n++ } END { print n + 0 }'
}

xsetroot -solid '#000000'
mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
defaults="$XDG_CONFIG_HOME/Nimbrel/defaults.json"
printf '{"settings.v1": {"language": "en", "compactSlotRight": "Nước", "waterTheme": "Hồng", "waterConsumedML": 1500, "waterConsumedDate": %s, "waterReminderEnabled": true, "waterIntervalMinutes": 1, "waterAutoLog": true, "waterSoundEnabled": false, "lyricsEnabled": false, "agentSoundEnabled": false}, "welcome.seen.v1": true}\n' \
    "$(date +%s)" >"$defaults"
"$nimbrel" >"$work/log" 2>&1 &
pid=$!
pids+=("$pid")
e2e_wait_ready "sẵn sàng trên" "not started"
started=$(date +%s)

# The closed island: the compact slot's drop, three quarters full, in rose.
n=0
for _ in $(seq 300); do
    n=$(rose_pixels 420x40+750+0)
    [ "$n" -gt 8 ] && break
    sleep 0.2
done
[ -z "$shots" ] || import -window root -crop 600x60+660+0 "$shots/water-closed.png"
[ "$n" -gt 8 ] || fail "no rose drop on the closed island ($n pixels)"

# Someone is at the machine: input now, well within the reminder's minute.
move 300 500
move 320 520
# The reminder at one minute: the island peeks with the water reminder, its drop in rose
# below the closed island's band.
[ "$(rose_pixels 600x80+660+40)" -lt 10 ] || fail "rose below the closed island before the reminder"
peeked=
for _ in $(seq 150); do
    if [ "$(rose_pixels 600x80+660+40)" -gt 40 ]; then peeked=1; break; fi
    sleep 0.5
done
[ -z "$shots" ] || import -window root -crop 800x200+560+0 "$shots/water-peek.png"
[ -n "$peeked" ] || fail "no water peek $(($(date +%s) - started)) s after the start"

kill -TERM "$pid"
wait "$pid" || fail "quit with status $?"
grep -Eq '"waterConsumedML": ?1750' "$defaults" || fail "the reminder logged no drink: $(grep -o '"waterConsumedML": [0-9]*' "$defaults")"
grep -E "Nimbrel/Water/.*(Error|Unable|undefined|TypeError|Cannot)" "$work/log" && fail "QML warnings"
echo "ok: the compact drop in the theme's colour, the reminder peeked and logged one drink"
