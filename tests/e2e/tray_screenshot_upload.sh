#!/usr/bin/env bash
# The screenshot upload end to end, with the file host at a loopback stand-in: a picture that
# another program (xclip) puts on the clipboard enters the tray and is never uploaded by
# itself; a picture from a program that names itself as a screenshot tool is uploaded at
# once, and its link lands on the clipboard.
# Usage: tray_screenshot_upload.sh <path to Nimbrel> <clipboard owner probe> [<folder for screenshots>]
# Runs under its own Xvfb with a compositor and a private session bus.
set -euo pipefail
nimbrel="$1"
probe="$2"
shots="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"

source "$here/common.sh"
e2e_enter xvfb "$@"

e2e_require import convert xclip python3

fail() {
    echo "FAIL: $*"
    shot tray-screenshot-upload-fail
    echo "--- uploads:"; ls -l "$work/uploads" 2>/dev/null || true
    echo "--- log:"; cat "$work/log" 2>/dev/null || true
    exit 1
}
uploads() { find "$work/uploads" -name 'upload-*.bin' | wc -l; }

mkdir -p "$work/uploads"
e2e_fixture upload_fixture.py "$work/uploads"

# Welcome seen; the upload of new screenshots on (its link option is on by default); no
# widgets that fetch anything.
mkdir -p "$HOME/Pictures/Screenshots"
e2e_defaults '{"settings.v1": {"musicEnabled": false, "weatherEnabled": false, "pokemonWidgetEnabled": false, "lyricsEnabled": false, "screenshotAutoUpload": true}, "welcome.seen.v1": true}'

xsetroot -solid '#3060a0'
NIMBREL_FILE_HOST="http://127.0.0.1:$(cat "$work/port")" "$nimbrel" >"$work/log" 2>&1 &
pids+=($!)
e2e_wait_ready "sẵn sàng trên" "Nimbrel did not come up"
sleep 1
move 960 700

# 1. Another program's picture: in the tray once its hand-over time is over, not uploaded.
convert -size 96x48 xc:'#00ffff' "$work/photo.png"
xclip -selection clipboard -t image/png -i "$work/photo.png"
n=0
for _ in $(seq 300); do n=$(count_colour "rgb(0,255,255)"); [ "$n" -ge 200 ] && break; sleep 0.2; done
shot tray-screenshot-upload-other
[ "$n" -ge 200 ] || fail "no card of the other program's picture in the tray ($n pixels)"

# 2. A screenshot tool's picture: uploaded by itself, its link on the clipboard.
convert -size 80x50 xc:'#ff00ff' "$work/capture.png"
"$probe" --png "$work/capture.png" --comm flameshot >"$work/probe.out" 2>&1 &
pids+=($!)
for _ in $(seq 600); do grep -q ready "$work/probe.out" && break; sleep 0.1; done
grep -q ready "$work/probe.out" || fail "the screenshot tool's stand-in did not take the clipboard"
for _ in $(seq 300); do [ "$(uploads)" -ge 1 ] && break; sleep 0.2; done
[ "$(uploads)" -ge 1 ] || fail "the screenshot tool's picture was not uploaded"
got=""
for _ in $(seq 300); do
    got=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$got" = "https://files.example/1.png" ] && break
    sleep 0.2
done
shot tray-screenshot-upload-tool
[ "$got" = "https://files.example/1.png" ] || fail "the clipboard holds '$got', not the link"

# The one upload is the tool's picture: the other program's was never sent, not before and
# not after.
[ "$(uploads)" -eq 1 ] || fail "$(uploads) uploads, expected only the screenshot tool's"
python3 - "$work/uploads/upload-1.bin" "$work/capture.png" "$work/photo.png" <<'PY' ||
import sys
body, capture, photo = (open(p, "rb").read() for p in sys.argv[1:4])
sys.exit(0 if capture in body and photo not in body else 1)
PY
    fail "the upload is not the screenshot tool's picture"
grep -q "(not a screenshot tool" "$work/log" || fail "no log line of the other program's picture"
echo "OK"
