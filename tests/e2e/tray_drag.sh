#!/usr/bin/env bash
# The file tray end to end: a file dragged from another application onto the island's tray
# zone shows as a card in the open tray tab; dragging that card onto another application's
# window hands it the file's URL as a copy and leaves the file where it was; two images
# dropped on the upload zone are uploaded to a loopback file host and both links land on
# the clipboard, one per line.
# Usage: tray_drag.sh <path to Nimbrel> <path to nimbrel_dnd_probe> [<folder for screenshots>]
# Runs under its own Xvfb with a compositor and a private session bus.
set -euo pipefail
nimbrel="$1"
probe="$2"
shots="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"

source "$here/common.sh"
e2e_enter xvfb "$@"

e2e_require xdotool import convert xclip python3

fail() {
    echo "FAIL: $*"
    shot tray-drag-fail
    echo "--- log:"; cat "$work/log" 2>/dev/null || true
    for f in "$work"/probe-*.out "$work/host.log"; do
        [ -f "$f" ] && { echo "--- $f:"; cat "$f"; }
    done
    exit 1
}

# The bounding box (W H X Y, screen pixels) of the pixels near `colour` in the island's
# panel (below its top row of buttons and status items); nothing when there are fewer than
# `min`.
find_colour() {
    local colour="$1" min="${2:-30}"
    local count box w h x y
    read -r count box <<<"$(import -window root -crop 1200x290+360+40 png:- 2>/dev/null |
        convert - +repage -fuzz 14% -fill white -opaque "$colour" -fill black +opaque white \
            -format "%[fx:round(mean*w*h)] %@" info:)"
    [ "${count:-0}" -ge "$min" ] || return 1
    read -r w h x y <<<"$(echo "$box" | sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/')"
    echo "$w $h $((x + 360)) $((y + 40))"
}
centre_of() {
    local w h x y
    read -r w h x y <<<"$1"
    echo "$((x + w / 2)) $((y + h / 2))"
}

# A loopback stand-in for the file host: answers each upload with a link named after the
# uploaded file.
port_file="$work/host.port"
/usr/bin/env python3 - "$port_file" >"$work/host.log" 2>&1 <<'PY' &
import http.server, re, sys
class Host(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        name = re.search(rb'name="fileToUpload"; filename="([^"]*)"', body)
        ok = self.path == "/user/api.php" and b'name="reqtype"\r\n\r\nfileupload' in body and name
        reply = (b"https://files.test/" + name.group(1) + b"\n") if ok else b"bad request"
        self.send_response(200 if ok else 400)
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)
    def log_message(self, *args):
        sys.stderr.write("host: %s\n" % (args[1],))
server = http.server.HTTPServer(("127.0.0.1", 0), Host)
open(sys.argv[1], "w").write(str(server.server_port))
server.serve_forever()
PY
pids+=($!)
# Until it listens, or has failed to (no loopback, say).
for _ in $(seq 600); do [ -s "$port_file" ] && break; kill -0 "${pids[-1]}" 2>/dev/null || break; sleep 0.1; done
[ -s "$port_file" ] || fail "the file host did not start"
export NIMBREL_FILE_HOST="http://127.0.0.1:$(cat "$port_file")"

# Welcome seen; uploads on; no widgets that fetch anything, and no wild Pokémon whose panel
# could come up under the drags.
e2e_defaults '{"settings.v1": {"musicEnabled": false, "weatherEnabled": false, "pokemonWidgetEnabled": false, "pokemonEnabled": false, "lyricsEnabled": false}, "welcome.seen.v1": true}'

# The files: a magenta picture (its card shows it), and two more for the upload.
mkdir -p "$work/files"
convert -size 64x64 xc:'#ff00ff' "$work/files/magenta.png"
convert -size 32x32 xc:'#20c020' "$work/files/one.png"
convert -size 32x32 xc:'#2020c0' "$work/files/two.png"

xsetroot -solid '#3060a0'
"$nimbrel" >"$work/log" 2>&1 &
pids+=($!)
e2e_wait_ready "sẵn sàng trên" "Nimbrel did not come up"
sleep 1

# Drags from a source window at the bottom left of the screen. xdotool moves the pointer in
# small steps so that both the drag and the island follow it.
start_probe() { # role name x y w h files…
    local role="$1" name="$2"
    shift 2
    "$probe" "$role" "$@" >"$work/probe-$name.out" 2>&1 &
    pids+=($!)
    for _ in $(seq 600); do grep -q READY "$work/probe-$name.out" && break; sleep 0.1; done
    sleep 0.5
}
glide() { # from_x from_y to_x to_y; each step ends with relative motion (see move)
    local i
    for i in $(seq 1 12); do
        move "$(($1 + ($3 - $1) * i / 12))" "$(($2 + ($4 - $2) * i / 12))"
        sleep 0.05
    done
}
drag_files_to() { # x y: press on the source, carry the drag there, wait for the zones, drop
    move 100 900
    sleep 0.2
    xdotool mousedown 1
    sleep 0.3
    glide 100 900 "$1" 40
    glide "$1" 40 "$1" "$2"
}

# 1. A file onto the tray zone.
start_probe source one 20 820 160 160 "$work/files/magenta.png"
drag_files_to 960 20
zone=""
for _ in $(seq 300); do zone=$(find_colour "rgb(48,176,199)" 40) && break; sleep 0.2; done
[ -n "$zone" ] || fail "no tray zone while a file is dragged over the island"
read -r zx zy <<<"$(centre_of "$zone")"
echo "tray zone at $zx,$zy"
glide 960 "$zy" "$zx" "$zy"
sleep 0.4
shot tray-drag-over
xdotool mouseup 1
# The drop opened the tray tab; the island opens on it under the pointer.
sleep 0.3
glide "$zx" "$zy" 960 4
# The card, once the opening island has come to rest: the same place three times in a row
# (on a loaded machine a stalled frame can show a moving card twice at one place).
card=""
previous="none"
before="none"
for _ in $(seq 240); do
    card=$(find_colour "rgb(255,0,255)" 200) || card=""
    [ -n "$card" ] && [ "$card" = "$previous" ] && [ "$card" = "$before" ] && break
    before="$previous"
    previous="$card"
    sleep 0.25
done
shot tray-card
[ -n "$card" ] || fail "no card with the file's picture in the tray"
read -r cx cy <<<"$(centre_of "$card")"
echo "card at $cx,$cy"

# 2. The card onto another application's window: the URL arrives as a copy.
start_probe target target 1400 600 300 200
move "$cx" "$cy"
sleep 0.5
xdotool mousedown 1
sleep 0.3
glide "$cx" "$cy" "$((cx + 20))" "$((cy + 20))"
sleep 0.3
glide "$((cx + 20))" "$((cy + 20))" 1550 700
# On a loaded machine the drag can start late, after the pointer has arrived: keep moving
# over the window until it sees the drag come in, then let go.
for i in $(seq 40); do
    grep -q "^ENTER" "$work/probe-target.out" && break
    move "$((1550 + i % 2 * 6))" 700
    sleep 0.15
done
sleep 0.2
xdotool mouseup 1
for _ in $(seq 300); do grep -q "^ACTION" "$work/probe-target.out" && break; sleep 0.2; done
grep -qx "DROP file://$work/files/magenta.png" "$work/probe-target.out" ||
    fail "the drop window did not get the file's URL"
grep -qx "ACTION copy" "$work/probe-target.out" || fail "the drag was no copy"
[ -f "$work/files/magenta.png" ] || fail "the dragged file left its folder"
kill "${pids[-1]}" 2>/dev/null || true

# 3. Two images onto the upload zone: both links on the clipboard, in order.
start_probe source two 20 820 160 160 "$work/files/one.png" "$work/files/two.png"
drag_files_to 960 20
# The two zones sit side by side, mirrored about the island's centre: the upload zone is
# found from the tray zone (its own purple is dimmed while the island cannot tell that the
# drag holds images).
zone=""
for _ in $(seq 300); do zone=$(find_colour "rgb(48,176,199)" 40) && break; sleep 0.2; done
[ -n "$zone" ] || fail "no drop zones while images are dragged over the island"
read -r zx uy <<<"$(centre_of "$zone")"
ux=$((960 + (960 - zx)))
echo "upload zone at $ux,$uy"
glide 960 "$uy" "$ux" "$uy"
sleep 0.4
xdotool mouseup 1
want=$'https://files.test/one.png\nhttps://files.test/two.png'
got=""
for _ in $(seq 300); do
    got=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$got" = "$want" ] && break
    sleep 0.2
done
shot tray-quick-upload
[ "$got" = "$want" ] || fail "the clipboard holds '$got' instead of both links"
grep -q "host: POST /user/api.php" "$work/host.log" || fail "the host saw no upload"
! grep -q "qrc:/qt/qml/Nimbrel/FileTray/" "$work/log" || fail "the tray's QML warned"
echo "OK"
