#!/usr/bin/env bash
# `Nimbrel --eq-sheet` draws the equaliser's contact sheet at twice the scale into
# $TMPDIR/eq_sheet.png, on the X display when there is one and offscreen without, ends with
# status 0 and leaves the user's settings file exactly as it was (a damaged one included).
# Usage: eq_sheet.sh <path to Nimbrel>
set -euo pipefail
nimbrel="$1"
source "$(dirname "$0")/../support/sheet_switch.sh"

# The sheet is 608 points wide (the 560-point panel and 24 points on each side), at 2×.
sheet_runs_everywhere \
    '{"settings.v1": {"eqEnabled": true, "eqPreset": "rock", "eqPreamp": -3.0, "eqGains": [1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0], "language": "en"}}' \
    '{"settings.v1": {"eqEnabled": tr' \
    "$TMPDIR/eq_sheet.png" 1216 "EQ sheet" --eq-sheet
