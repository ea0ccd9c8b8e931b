#!/usr/bin/env bash
# `Nimbrel --eq-sheet` draws the equaliser's contact sheet at twice the scale into
# /tmp/eq_sheet.png, on the X display when there is one and offscreen without, ends with
# status 0 and leaves the user's settings file exactly as it was (a damaged one included).
# Usage: eq_sheet.sh <path to Nimbrel>
set -euo pipefail
nimbrel="$1"
out=/tmp/eq_sheet.png
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share"
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
fail() { echo "FAIL: $*"; [ ! -f "$work/log" ] || { echo "--- log:"; cat "$work/log"; }; exit 1; }

# Width and height of a PNG from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ print ($1*16777216+$2*65536+$3*256+$4) "x" ($5*16777216+$6*65536+$7*256+$8) }'
}

# <label> <defaults.json contents> [env -u DISPLAY]: one run, checked.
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
    "$@" "$nimbrel" --eq-sheet >"$work/log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "$label: exit status $status"
    [ "$out" -nt "$stamp" ] || fail "$label: $out was not (re)written"
    local size
    size=$(png_size "$out")
    # The sheet is 608 points wide (the 560-point panel and 24 points on each side).
    [ "${size%x*}" = 1216 ] || fail "$label: the PNG is $size, not 1216 pixels wide (2x)"
    grep -q "EQ sheet -> $out ($size)" "$work/log" || fail "$label: no log line for $size"
    cmp -s "$work/before.json" "$XDG_CONFIG_HOME/Nimbrel/defaults.json" ||
        fail "$label: defaults.json changed"
    [ "$(ls -A "$XDG_CONFIG_HOME/Nimbrel")" = defaults.json ] ||
        fail "$label: the settings folder changed: $(ls -A "$XDG_CONFIG_HOME/Nimbrel")"
    echo "ok: $label ($size)"
}

stored='{"settings.v1": {"eqEnabled": true, "eqPreset": "rock", "eqPreamp": -3.0, "eqGains": [1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0], "language": "en"}}'
if [ -n "${DISPLAY:-}" ]; then
    run "on the display" "$stored" env QT_QPA_PLATFORM=xcb
fi
run "offscreen" "$stored" env -u DISPLAY -u QT_QPA_PLATFORM
run "damaged settings file" '{"settings.v1": {"eqEnabled": tr' env -u DISPLAY -u QT_QPA_PLATFORM
