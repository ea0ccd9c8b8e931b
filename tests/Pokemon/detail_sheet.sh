#!/usr/bin/env bash
# `Nimbrel --pokemon-detail-sheet` draws a species detail sheet, the ball bag and a share
# card from a sample collection at twice the scale into $TMPDIR/pokemon_detail_sheet.png, on
# the X display when there is one and offscreen without, ends with status 0 and leaves the
# user's settings and save alone.
# Usage: detail_sheet.sh <path to Nimbrel>
set -euo pipefail
nimbrel="$1"
source "$(dirname "$0")/../support/sheet_switch.sh"

# Three 520-point panels 24 points apart on a 16-point margin: 1640 points, at 2×.
sheet_runs_everywhere '{"settings.v1": {"language": "en"}}' '{"settings.v1": {"lang' \
    "$TMPDIR/pokemon_detail_sheet.png" 3280 "Pokemon sheet" --pokemon-detail-sheet
[ ! -e "$XDG_DATA_HOME/Nimbrel/Pokemon" ] || fail "the sheet touched the player's save"
