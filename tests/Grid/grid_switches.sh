#!/usr/bin/env bash
# `Nimbrel --grid-sheet`, `--island-match` and `--grid-sizes` draw their sheets at twice the
# scale into /tmp, on the X display when there is one and offscreen without, end with
# status 0, log the picture's size and leave the user's settings file exactly as it was.
# Usage: grid_switches.sh <path to Nimbrel>
set -euo pipefail
nimbrel="$1"
source "$(dirname "$0")/../support/sheet_switch.sh"

stored='{"settings.v1": {"gridShowTileCards": false, "language": "en"}, "welcome.seen.v1": true}'
if [ -n "${DISPLAY:-}" ]; then
    display=(env QT_QPA_PLATFORM=xcb)
else
    display=(env -u DISPLAY -u QT_QPA_PLATFORM)
fi
sheet_run --grid-sheet "$stored" "$TMPDIR/grid_contact.png" 2632 "Grid contact sheet" --grid-sheet -- "${display[@]}"
sheet_run --island-match "$stored" "$TMPDIR/island_match.png" "" "Island match sheet" --island-match -- "${display[@]}"
sheet_run --grid-sizes "$stored" "$TMPDIR/grid_sizes.png" 3928 "Grid sizes matrix" --grid-sizes -- "${display[@]}"
# Offscreen too.
sheet_run "--grid-sheet offscreen" "$stored" "$TMPDIR/grid_contact.png" 2632 "Grid contact sheet" \
    --grid-sheet -- env -u DISPLAY -u QT_QPA_PLATFORM
