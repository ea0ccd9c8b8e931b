#!/usr/bin/env bash
# Screenshots and the clipboard end to end: an image saved into the screenshot folder (written
# under a hidden name and renamed into place, as screenshot tools do) flashes the island open
# on the tray tab with the screenshot's card; a PNG put on the clipboard (as screenshot tools
# do for captures to the clipboard) arrives the same way a few seconds later, as a copy in
# Nimbrel's own folder; texts copied by another application are listed in the clipboard tab,
# and a click on the older one puts it back on the clipboard.
# Usage: tray_screenshots.sh <path to Nimbrel> [<folder for screenshots>]
# Runs under its own Xvfb with a compositor and a private session bus.
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"

source "$here/common.sh"
e2e_enter xvfb "$@"

e2e_require xdotool import convert xclip

fail_shot=tray-screenshots-fail

# Welcome seen; the clipboard history on; no widgets that fetch anything.
mkdir -p "$HOME/Pictures/Screenshots"
e2e_defaults '{"settings.v1": {"musicEnabled": false, "weatherEnabled": false, "pokemonWidgetEnabled": false, "lyricsEnabled": false, "clipboardEnabled": true}, "welcome.seen.v1": true}'

xsetroot -solid '#3060a0'
"$nimbrel" >"$work/log" 2>&1 &
pids+=($!)
e2e_wait_ready "sẵn sàng trên" "Nimbrel did not come up"
sleep 1
move 960 700

# 1. A screenshot saved as a file.
convert -size 64x64 xc:'#ff00ff' "$HOME/Pictures/Screenshots/.saving.png"
mv "$HOME/Pictures/Screenshots/.saving.png" "$HOME/Pictures/Screenshots/Screenshot 1.png"
n=0
for _ in $(seq 300); do n=$(count_colour "rgb(255,0,255)"); [ "$n" -ge 200 ] && break; sleep 0.2; done
shot tray-screenshot-saved
[ "$n" -ge 200 ] || fail "no card of the saved screenshot in the flashed island ($n pixels)"

# 2. A screenshot taken to the clipboard: offered after the hand-over time. Its size differs
# from the saved one's: a capture of the same size within the hand-over time is taken for
# the saved screenshot's twin (tools that save and copy at once) and not offered twice.
convert -size 96x48 xc:'#00ffff' "$work/clip.png"
xclip -selection clipboard -t image/png -i "$work/clip.png"
n=0
for _ in $(seq 300); do n=$(count_colour "rgb(0,255,255)"); [ "$n" -ge 200 ] && break; sleep 0.2; done
shot tray-screenshot-clipboard
[ "$n" -ge 200 ] || fail "no card of the clipboard capture ($n pixels)"
ls "$XDG_DATA_HOME/Nimbrel/Screenshots/"*.png >/dev/null 2>&1 ||
    fail "the clipboard capture was not kept in Nimbrel's folder"

# 3. Two texts copied by another application; the older one copied back from the clipboard
# tab.
printf 'first text' | xclip -selection clipboard
sleep 0.5
printf 'second text' | xclip -selection clipboard
sleep 0.5
# The island opens on the tray tab, where the header lists only it: back to the nook (the
# first button), whose header lists every tab (the nook's, the tray's, the clipboard's).
# A button's place once the island has come to rest: the same twice in a row.
settled_tab_x() {
    local x previous="none"
    for _ in $(seq 240); do
        x=$(tab_x "$1")
        [ -n "$x" ] && [ "$x" = "$previous" ] && { echo "$x"; return; }
        previous="$x"
        sleep 0.25
    done
}
glide 960 700 960 4
nook=$(settled_tab_x 1)
[ -n "$nook" ] || fail "no tab buttons in the island's header"
glide 960 4 "$nook" 16
xdotool click 1
tab=$(settled_tab_x 3)
[ -n "$tab" ] || fail "no clipboard tab button in the island's header"
echo "clipboard tab at x=$tab"
glide "$nook" 16 "$tab" 16
xdotool click 1
# The clipboard pane is narrower than the nook: into it before the tab switch's grace ends.
glide "$tab" 16 960 60
sleep 0.8
shot tray-clipboard-tab
# The rows: newest first; the second row holds the older text.
glide 960 60 960 134
sleep 0.3
xdotool click 1
got=""
for _ in $(seq 300); do
    got=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$got" = "first text" ] && break
    sleep 0.2
done
[ "$got" = "first text" ] || fail "the clipboard holds '$got' after copying the older entry back"
! grep -q "first text\|second text" "$work/log" || fail "clipboard contents reached the log"
! grep -q "qrc:/qt/qml/Nimbrel/FileTray/" "$work/log" || fail "the tray's QML warned"
echo "OK"
