#!/usr/bin/env bash
# `Nimbrel --journey-sheet` draws every page of the journey screen and the celebration over a
# sample game at twice the scale into $TMPDIR/journey_sheet.png, on the X display when there is
# one and offscreen without, ends with status 0, leaves the user's settings file exactly as
# it was, and never makes a game save in the user's data folder.
# Usage: journey_sheet.sh <path to Nimbrel>
set -euo pipefail
nimbrel="$1"
source "$(dirname "$0")/../support/sheet_switch.sh"

# Four 600-point screens and five 24-point gaps across, at 2×.
sheet_runs_everywhere \
    '{"settings.v1": {"pokemonEnabled": true, "language": "en"}}' \
    '{"settings.v1": {"pokemonEna' \
    "$TMPDIR/journey_sheet.png" 5040 "Journey sheet" --journey-sheet
[ ! -e "$XDG_DATA_HOME/Nimbrel/Pokemon" ] || fail "the sheet wrote into the user's game folder"
echo "ok: no game save"
