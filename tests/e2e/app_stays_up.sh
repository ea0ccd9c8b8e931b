#!/usr/bin/env bash
# Nimbrel starts on the X display it is given, stays up, and shuts down cleanly (status 0)
# when terminated. On Xvfb, whose OpenGL is Mesa's software rasteriser, it draws with Qt
# Quick's software renderer unless told otherwise.
# Usage: app_stays_up.sh <path to Nimbrel>   (needs DISPLAY; run by CTest under Xvfb)
set -euo pipefail
nimbrel="$1"
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY"; exit 1; }
source "$(dirname "$0")/common.sh"
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share" \
    XDG_STATE_HOME="$work/.local/state" XDG_CACHE_HOME="$work/.cache"
export QT_QPA_PLATFORM=xcb
# A runtime folder of its own: one instance runs per user session, and other tests run
# beside this one.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"

"$nimbrel" >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 600); do grep -q "App: started" "$work/log" && break; sleep 0.1; done
grep -q "App: started" "$work/log" || { echo "never started:"; cat "$work/log"; exit 1; }
sleep 2
kill -0 "$pid" 2>/dev/null || { echo "exited early:"; cat "$work/log"; exit 1; }
if [ -z "${QT_QUICK_BACKEND:-}${QSG_RHI_BACKEND:-}${LIBGL_ALWAYS_SOFTWARE:-}" ]; then
    grep -q "App: drawing with Qt Quick's software renderer (OpenGL is software: the X server offers no direct rendering)" "$work/log" ||
        { echo "not drawn with the software renderer:"; cat "$work/log"; exit 1; }
fi

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status after SIGTERM:"; cat "$work/log"; exit 1; }
grep -q "App: stopped" "$work/log" || { echo "no clean shut-down:"; cat "$work/log"; exit 1; }
# The settings are saved once more at termination.
grep -q '"settings.v1"' "$work/.config/Nimbrel/defaults.json" 2>/dev/null ||
    { echo "settings not saved at termination"; exit 1; }
e2e_check_log "$work/log" || exit 1
echo "ok: started, chose its renderer, stayed up, stopped cleanly, settings saved"
