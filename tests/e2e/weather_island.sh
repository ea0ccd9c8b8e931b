#!/usr/bin/env bash
# The weather in the running program, against a loopback stand-in for its web services: the
# application's weather controller locates by IP and fetches the forecast and air quality
# at start, the closed island paints the rain's gradient with rain falling over it, and the
# compact slot and the nook's widget load without a QML warning.
# Usage: weather_island.sh <path to Nimbrel> [<folder for the screenshots>]
# Runs on its own Xvfb display with a compositor and a private session bus.
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_enter xvfb "$@"

xsetroot -solid '#000000'
e2e_fixture weather_fixture.py "$work/requests" 63

e2e_defaults '{"settings.v1": {"islandBackground": "Thời tiết", "compactSlotRight": "Thời tiết", "lyricsEnabled": false, "agentSoundEnabled": false}, "welcome.seen.v1": true}'
NIMBREL_WEATHER_LOOPBACK_PORT="$(cat "$work/port")" "$nimbrel" >"$work/log" 2>&1 &
pid=$!
pids+=("$pid")
e2e_wait_log "App: started" "not started"

# IP location, forecast, air quality, in that order, once.
for _ in $(seq 600); do grep -q "^/v1/air-quality" "$work/requests" 2>/dev/null && break; sleep 0.1; done
[ "$(cut -d'?' -f1 "$work/requests" | tr '\n' ' ')" = "/ /v1/forecast /v1/air-quality " ] ||
    fail "requests: $(cat "$work/requests" 2>/dev/null)"
grep -q "^/v1/forecast?latitude=16.46&longitude=107.59&current=" "$work/requests" ||
    fail "forecast query: $(grep forecast "$work/requests")"

# The closed island: the rain's blue-grey gradient, not the solid black, with rain moving.
region=120x16+900+6
sleep 1
read -r r g b <<<"$(mean "$region")"
[ "$b" -gt 40 ] && [ "$b" -gt "$r" ] || fail "the closed island is $r,$g,$b, not the rain's gradient"
moving=
for _ in $(seq 400); do
    a=$(sum "$region")
    sleep 0.15
    [ "$a" != "$(sum "$region")" ] && { moving=1; break; }
done
[ -n "$moving" ] || fail "no rain falls on the closed island"
[ -z "$shots" ] || import -window root -crop 600x60+660+0 "$shots/weather-closed.png"

# Open: the nook with the weather widget over the same sky.
point 960 10
sleep 2
[ -z "$shots" ] || import -window root -crop 800x260+560+0 "$shots/weather-open.png"
read -r r g b <<<"$(mean 600x150+660+30)"
[ "$b" -gt 40 ] || fail "the open island is $r,$g,$b"
point 960 700
sleep 0.5

grep -E "Nimbrel/(Weather|Island)/.*(Error|Unable|undefined|TypeError|Cannot)" "$work/log" &&
    fail "QML warnings"
kill -0 "$pid" || fail "exited"
echo "ok: weather fetched through the fixture, the island paints the rain"
