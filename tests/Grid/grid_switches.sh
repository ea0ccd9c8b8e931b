#!/usr/bin/env bash
# `Nimbrel --grid-sheet`, `--island-match` and `--grid-sizes` draw their sheets at twice the
# scale into /tmp, on the X display when there is one and offscreen without, end with
# status 0, log the picture's size and leave the user's settings file exactly as it was.
# Usage: grid_switches.sh <path to Nimbrel>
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

# switch, output, log prefix, expected width in pixels (empty: any), then the command prefix
run() {
    local switch="$1" out="$2" prefix="$3" width="$4"
    shift 4
    rm -rf "$XDG_CONFIG_HOME"
    mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
    printf '%s' '{"settings.v1": {"gridShowTileCards": false, "language": "en"}, "welcome.seen.v1": true}' \
        >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
    cp "$XDG_CONFIG_HOME/Nimbrel/defaults.json" "$work/before.json"
    local stamp="$work/stamp"
    touch "$stamp"
    sleep 0.01
    local status=0
    "$@" "$nimbrel" "$switch" >"$work/log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "$switch: exit status $status"
    [ "$out" -nt "$stamp" ] || fail "$switch: $out was not (re)written"
    local size
    size=$(png_size "$out")
    [ -z "$width" ] || [ "${size%x*}" = "$width" ] || fail "$switch: the PNG is $size, not $width pixels wide"
    grep -q "$prefix -> $out ($size)" "$work/log" || fail "$switch: no log line for $size"
    grep -E "qrc:/qt/qml/.*(Error|Unable|undefined|TypeError|Cannot|is not a type)" "$work/log" &&
        fail "$switch: QML warnings"
    cmp -s "$work/before.json" "$XDG_CONFIG_HOME/Nimbrel/defaults.json" ||
        fail "$switch: defaults.json changed"
    [ "$(ls -A "$XDG_CONFIG_HOME/Nimbrel")" = defaults.json ] ||
        fail "$switch: the settings folder changed: $(ls -A "$XDG_CONFIG_HOME/Nimbrel")"
    echo "ok: $switch ($size)"
}

if [ -n "${DISPLAY:-}" ]; then
    display=(env QT_QPA_PLATFORM=xcb)
else
    display=(env -u DISPLAY -u QT_QPA_PLATFORM)
fi
run --grid-sheet /tmp/grid_contact.png "Grid contact sheet" 2632 "${display[@]}"
run --island-match /tmp/island_match.png "Island match sheet" "" "${display[@]}"
run --grid-sizes /tmp/grid_sizes.png "Grid sizes matrix" 3928 "${display[@]}"
# Offscreen too, with the switch among other arguments.
run --grid-sheet /tmp/grid_contact.png "Grid contact sheet" 2632 env -u DISPLAY -u QT_QPA_PLATFORM
