#!/usr/bin/env bash
# `Nimbrel --qc-sheet` draws the quick controls' contact sheet at twice the scale into
# $TMPDIR/qc_sheet.png, on the X display when there is one and offscreen without, ends with
# status 0 and leaves the user's settings file exactly as it was (a damaged one included).
# `Nimbrel --ddc-probe` on a machine without external monitors on I2C ends with status 0
# and says why nothing can be controlled.
# Usage: qc_switches.sh <path to Nimbrel>
set -euo pipefail
nimbrel="$1"
source "$(dirname "$0")/../support/sheet_switch.sh"

# Two 330-point corners 18 apart, and 24 points of padding on each side, at 2×.
sheet_runs_everywhere \
    '{"settings.v1": {"qcHudStyle": "bars", "qcHudColor": "#FF3B30", "language": "en"}}' \
    '{"settings.v1": {"qcHudStyle": "sl' \
    "$TMPDIR/qc_sheet.png" 1452 "QC sheet" --qc-sheet

# The probe: no I2C buses here (a container, a virtual display).
status=0
"$nimbrel" --ddc-probe >"$work/log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "probe: exit status $status"
grep -q "^== DDC probe ==$" "$work/log" || fail "probe: no header"
grep -q "^bus: " "$work/log" || fail "probe: no word on the buses"
grep -q "KHÔNG có màn rời điều khiển được" "$work/log" || fail "probe: no verdict"
echo "ok: probe"
