#!/usr/bin/env bash
# Screenshots on a fresh home: Nimbrel starts with no picture, screenshot or desktop folder,
# and the screenshot folder that a screenshot tool makes later is watched from the moment it
# appears: a PNG saved there flashes the island open on the tray tab with its card. Removed
# and made anew, the folder is watched again.
# Usage: tray_fresh_home.sh <path to Nimbrel> [<folder for screenshots>]
# Runs under its own Xvfb with a compositor and a private session bus. Exits 77 (skipped)
# when a tool it needs is missing.
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"

source "$here/common.sh"
e2e_require xdotool import convert Xvfb dbus-run-session
e2e_enter xvfb "$@"

fail_shot=tray-fresh-home-fail

# Saves a 64 × 64 screenshot of one colour as screenshot tools do: written under a hidden
# name, then renamed into place.
save_shot() { # folder name colour
    convert -size 64x64 "xc:$3" "$1/.saving.png"
    mv "$1/.saving.png" "$1/$2"
}
# Each screenshot flashes the island open on the tray for 30 s (the longest), so a busy
# machine has time to see its card; the cards of the earlier ones stay beside it.
wait_for_card() { # colour what
    local n=0
    for _ in $(seq 300); do n=$(count_colour "$1"); [ "$n" -ge 200 ] && return 0; sleep 0.2; done
    fail "no card of $2 in the flashed island ($n pixels)"
}

# A fresh home: no Pictures, no Desktop. Welcome seen; no widgets that fetch anything.
if [ -e "$HOME/Pictures" ] || [ -e "$HOME/Desktop" ]; then fail "the home is not fresh"; fi
e2e_defaults '{"settings.v1": {"musicEnabled": false, "weatherEnabled": false, "pokemonWidgetEnabled": false, "lyricsEnabled": false, "screenshotShowSeconds": 30}, "welcome.seen.v1": true}'

xsetroot -solid '#3060a0'
"$nimbrel" >"$work/log" 2>&1 &
pids+=($!)
e2e_wait_ready "sẵn sàng trên" "Nimbrel did not come up"
move 960 700

# 1. The screenshot tool makes its folder, two levels at once, and saves into it at once.
folder="$HOME/Pictures/Screenshots"
mkdir -p "$folder"
save_shot "$folder" "Screenshot 1.png" '#ff00ff'
wait_for_card "rgb(255,0,255)" "the first screenshot in the new folder"
shot tray-fresh-home-first

# 2. A later screenshot in the same folder.
save_shot "$folder" "Screenshot 2.png" '#00ffff'
wait_for_card "rgb(0,255,255)" "a later screenshot"

# 3. The folder removed and made anew: watched again.
rm -rf "$folder"
mkdir "$folder"
save_shot "$folder" "Screenshot 3.png" '#ffff00'
wait_for_card "rgb(255,255,0)" "a screenshot in the folder made anew"
shot tray-fresh-home-again

! grep -q "qrc:/qt/qml/Nimbrel/FileTray/" "$work/log" || fail "the tray's QML warned"
echo "OK"
