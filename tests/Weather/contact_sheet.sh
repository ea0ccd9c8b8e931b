#!/usr/bin/env bash
# `Nimbrel --contact-sheet` draws every weather scene at twice the scale into
# $TMPDIR/weather_contact.png (with --chip the small cells into $TMPDIR/weather_contact_chip.png),
# on the X display when there is one and offscreen without, ends with status 0 and leaves
# the user's settings file exactly as it was.
# Usage: contact_sheet.sh <path to Nimbrel>
set -euo pipefail
nimbrel="$1"
source "$(dirname "$0")/../support/sheet_switch.sh"
stored='{"settings.v1": {"islandBackground": "Thời tiết", "language": "en"}}'
run() { # <label> <output> <width> <arguments…> -- <env command…>
    local label="$1" out="$2" width="$3"
    shift 3
    sheet_run "$label" "$stored" "$out" "$width" "Contact sheet" "$@"
}

# Two cells a row with 12 points between and 16 around, at twice the scale.
large=$(((2 * 520 + 12 + 32) * 2))
chip=$(((2 * 260 + 12 + 32) * 2))
if [ -n "${DISPLAY:-}" ]; then
    run "on the display" "$TMPDIR/weather_contact.png" "$large" --contact-sheet -- env QT_QPA_PLATFORM=xcb
    run "chip on the display" "$TMPDIR/weather_contact_chip.png" "$chip" --contact-sheet --chip -- \
        env QT_QPA_PLATFORM=xcb
fi
run "offscreen" "$TMPDIR/weather_contact.png" "$large" --contact-sheet -- env -u DISPLAY -u QT_QPA_PLATFORM
run "chip offscreen, switch last" "$TMPDIR/weather_contact_chip.png" "$chip" --chip --contact-sheet -- \
    env -u DISPLAY -u QT_QPA_PLATFORM
