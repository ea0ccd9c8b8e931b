#!/usr/bin/env bash
# `Nimbrel --contact-sheet` draws every weather scene at twice the scale into
# /tmp/weather_contact.png (with --chip the small cells into /tmp/weather_contact_chip.png),
# on the X display when there is one and offscreen without, ends with status 0 and leaves
# the user's settings file exactly as it was.
# Usage: contact_sheet.sh <path to Nimbrel>
set -euo pipefail
nimbrel="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share"
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
fail() { echo "FAIL: $*"; [ ! -f "$work/log" ] || { echo "--- log:"; cat "$work/log"; }; exit 1; }

png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ print ($1*16777216+$2*65536+$3*256+$4) "x" ($5*16777216+$6*65536+$7*256+$8) }'
}

# <label> <output> <width in pixels> <arguments…> [-- env command]
run() {
    local label="$1" out="$2" width="$3"
    shift 3
    local args=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do args+=("$1"); shift; done
    [ $# -eq 0 ] || shift
    rm -rf "$XDG_CONFIG_HOME"
    mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
    printf '%s' '{"settings.v1": {"islandBackground": "Thời tiết", "language": "en"}}' \
        >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
    cp "$XDG_CONFIG_HOME/Nimbrel/defaults.json" "$work/before.json"
    touch "$work/stamp"
    sleep 0.01
    local status=0
    "$@" "$nimbrel" "${args[@]}" >"$work/log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "$label: exit status $status"
    [ "$out" -nt "$work/stamp" ] || fail "$label: $out was not (re)written"
    local size
    size=$(png_size "$out")
    [ "${size%x*}" = "$width" ] || fail "$label: the PNG is $size, not $width pixels wide"
    grep -q "Contact sheet -> $out ($size)" "$work/log" || fail "$label: no log line for $size"
    cmp -s "$work/before.json" "$XDG_CONFIG_HOME/Nimbrel/defaults.json" ||
        fail "$label: defaults.json changed"
    [ "$(ls -A "$XDG_CONFIG_HOME/Nimbrel")" = defaults.json ] ||
        fail "$label: the settings folder changed: $(ls -A "$XDG_CONFIG_HOME/Nimbrel")"
    echo "ok: $label ($size)"
}

# Two cells a row with 12 points between and 16 around, at twice the scale.
large=$(((2 * 520 + 12 + 32) * 2))
chip=$(((2 * 260 + 12 + 32) * 2))
if [ -n "${DISPLAY:-}" ]; then
    run "on the display" /tmp/weather_contact.png "$large" --contact-sheet -- env QT_QPA_PLATFORM=xcb
    run "chip on the display" /tmp/weather_contact_chip.png "$chip" --contact-sheet --chip -- \
        env QT_QPA_PLATFORM=xcb
fi
run "offscreen" /tmp/weather_contact.png "$large" --contact-sheet -- env -u DISPLAY -u QT_QPA_PLATFORM
run "chip offscreen, switch last" /tmp/weather_contact_chip.png "$chip" --chip --contact-sheet -- \
    env -u DISPLAY -u QT_QPA_PLATFORM
