#!/usr/bin/env bash
# `Nimbrel --qc-sheet` draws the quick controls' contact sheet at twice the scale into
# /tmp/qc_sheet.png, on the X display when there is one and offscreen without, ends with
# status 0 and leaves the user's settings file exactly as it was (a damaged one included).
# `Nimbrel --ddc-probe` on a machine without external monitors on I2C ends with status 0
# and says why nothing can be controlled.
# Usage: qc_switches.sh <path to Nimbrel>
set -euo pipefail
nimbrel="$1"
out=/tmp/qc_sheet.png
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share"
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
fail() { echo "FAIL: $*"; [ ! -f "$work/log" ] || { echo "--- log:"; cat "$work/log"; }; exit 1; }

png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ print ($1*16777216+$2*65536+$3*256+$4) "x" ($5*16777216+$6*65536+$7*256+$8) }'
}

run() {
    local label="$1" document="$2"
    shift 2
    rm -rf "$XDG_CONFIG_HOME"
    mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
    printf '%s' "$document" >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
    cp "$XDG_CONFIG_HOME/Nimbrel/defaults.json" "$work/before.json"
    local stamp="$work/stamp"
    touch "$stamp"
    sleep 0.01
    local status=0
    "$@" "$nimbrel" --qc-sheet >"$work/log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "$label: exit status $status"
    [ "$out" -nt "$stamp" ] || fail "$label: $out was not (re)written"
    local size
    size=$(png_size "$out")
    # Two 330-point corners 18 apart, and 24 points of padding on each side.
    [ "${size%x*}" = 1452 ] || fail "$label: the PNG is $size, not 1452 pixels wide (2x)"
    grep -q "QC sheet -> $out ($size)" "$work/log" || fail "$label: no log line for $size"
    cmp -s "$work/before.json" "$XDG_CONFIG_HOME/Nimbrel/defaults.json" ||
        fail "$label: defaults.json changed"
    [ "$(ls -A "$XDG_CONFIG_HOME/Nimbrel")" = defaults.json ] ||
        fail "$label: the settings folder changed: $(ls -A "$XDG_CONFIG_HOME/Nimbrel")"
    echo "ok: $label ($size)"
}

stored='{"settings.v1": {"qcHudStyle": "bars", "qcHudColor": "#FF3B30", "language": "en"}}'
if [ -n "${DISPLAY:-}" ]; then
    run "on the display" "$stored" env QT_QPA_PLATFORM=xcb
fi
run "offscreen" "$stored" env -u DISPLAY -u QT_QPA_PLATFORM
run "damaged settings file" '{"settings.v1": {"qcHudStyle": "sl' env -u DISPLAY -u QT_QPA_PLATFORM

# The probe: no I2C buses here (a container, a virtual display).
status=0
"$nimbrel" --ddc-probe >"$work/log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "probe: exit status $status"
grep -q "^== DDC probe ==$" "$work/log" || fail "probe: no header"
grep -q "^bus: " "$work/log" || fail "probe: no word on the buses"
grep -q "KHÔNG có màn rời điều khiển được" "$work/log" || fail "probe: no verdict"
echo "ok: probe"
