#!/usr/bin/env bash
# The weather when its web services are down, against a loopback stand-in that answers 503
# until it is told otherwise: the program looks up its place once, tries again 30 s after
# the failure and twice as late after the next one, never sooner however often the island
# opens with weather on screen, and once the services are back the island paints the rain.
# Usage: weather_retry.sh <path to Nimbrel> [<folder for the screenshots>]
# Runs on its own Xvfb display with a compositor and a private session bus. Exits 77
# (skipped) when a tool it needs is missing.
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"

source "$here/common.sh"
e2e_require xdotool import convert python3 Xvfb dbus-run-session
e2e_enter xvfb "$@"

# The island opened with the pointer (the nook shows the weather widget), then closed.
open_and_close() {
    point 960 10
    sleep 1.5
    point 960 700
    sleep 1
}
# IP location lookups so far: each refresh starts with one. The fixture notes when each
# request came, so the gaps are measured from its clock, not from when this script looked.
lookups() { awk '$2 == "/"' "$work/times" 2>/dev/null | wc -l; }
lookup_time() { awk -v n="$1" '$2 == "/" && ++seen == n { print $1; exit }' "$work/times"; }
# Waits until `n` lookups were made, at most `seconds`; prints when the n-th one came.
wait_lookups() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        [ "$(lookups)" -ge "$1" ] && { lookup_time "$1"; return 0; }
        sleep 0.1
    done
    return 1
}
at_least() { awk -v a="$1" -v b="$2" -v min="$3" 'BEGIN { exit !(b - a >= min) }'; }
gap() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }

xsetroot -solid '#000000'
touch "$work/down"
WEATHER_FIXTURE_DOWN_WHILE="$work/down" WEATHER_FIXTURE_TIMES="$work/times" \
    e2e_fixture weather_fixture.py "$work/requests" 63

# Weather in the nook, as the island's background and in the right slot: three views.
e2e_defaults '{"settings.v1": {"weatherEnabled": true, "islandBackground": "Thời tiết", "compactSlotRight": "Thời tiết", "lyricsEnabled": false, "agentSoundEnabled": false}, "welcome.seen.v1": true}'
NIMBREL_WEATHER_LOOPBACK_PORT="$(cat "$work/port")" "$nimbrel" >"$work/log" 2>&1 &
pid=$!
pids+=("$pid")
e2e_wait_log "App: started" "not started"

first=$(wait_lookups 1 30) || fail "the place was never looked up"
# The first retry waits 30 s, however often the weather comes on screen meanwhile.
for _ in 1 2 3 4 5; do open_and_close; done
point 960 10
sleep 1
[ -z "$shots" ] || import -window root -crop 800x260+560+0 "$shots/weather-down.png"
point 960 700
# However long the openings took, no lookup came before the retry was due.
second=$(wait_lookups 2 60) || fail "no retry within a minute"
at_least "$first" "$second" 29 || fail "the first retry came after $(gap "$first" "$second") s"

# The services are back; the next try comes twice as late and finds the weather.
rm "$work/down"
for _ in 1 2 3 4 5; do open_and_close; done
third=$(wait_lookups 3 90) || fail "no second retry"
at_least "$second" "$third" 59 || fail "the second retry came after $(gap "$second" "$third") s"
for _ in $(seq 600); do grep -q "^/v1/air-quality" "$work/requests" && break; sleep 0.1; done
grep -q "^/v1/air-quality" "$work/requests" || fail "requests: $(cat "$work/requests")"

# The closed island paints the rain's blue-grey gradient, not the solid black.
region=120x16+900+6
ok=
for _ in $(seq 300); do
    read -r r g b <<<"$(mean "$region")"
    [ "$b" -gt 40 ] && [ "$b" -gt "$r" ] && { ok=1; break; }
    sleep 0.2
done
[ -n "$ok" ] || fail "the closed island is $r,$g,$b, not the rain's gradient"
[ -z "$shots" ] || import -window root -crop 600x60+660+0 "$shots/weather-back.png"

grep -E "Nimbrel/(Weather|Island)/.*(Error|Unable|undefined|TypeError|Cannot)" "$work/log" &&
    fail "QML warnings"
kill -0 "$pid" || fail "exited"
echo "ok: tried again after 30 s and 60 s, the weather came back"
