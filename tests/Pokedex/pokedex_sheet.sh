#!/usr/bin/env bash
# `Nimbrel --pokedex-sheet` draws the Pokédex's sections over a sample collection at twice
# the scale into $TMPDIR/pokedex_sheet.png, on the X display when there is one and offscreen
# without, ends with status 0 and leaves the user's settings file exactly as it was (a
# damaged one included), and never makes a game save in the user's data folder.
# Usage: pokedex_sheet.sh <path to Nimbrel>
set -euo pipefail
nimbrel="$1"
source "$(dirname "$0")/../support/sheet_switch.sh"

# Three 600-point screens and four 24-point gaps across, at 2×.
sheet_runs_everywhere \
    '{"settings.v1": {"pokemonEnabled": true, "language": "en"}}' \
    '{"settings.v1": {"pokemonEna' \
    "$TMPDIR/pokedex_sheet.png" 3792 "Pokédex sheet" --pokedex-sheet
[ ! -e "$XDG_DATA_HOME/Nimbrel/Pokemon" ] || fail "the sheet wrote into the user's game folder"
echo "ok: no game save"
