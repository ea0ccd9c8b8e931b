#!/usr/bin/env bash
# Starts the program again and again on two screens (Xorg's dummy driver, where Mesa draws
# OpenGL on the CPU) while every core is kept busy, and counts the starts that crashed.
# Each start waits until both islands are up, opens the island on the first screen and then
# on the second (so one closes while the other opens: both windows draw at once), then quits
# it with SIGTERM. It passes only when no start crashed; it prints the count of starts, of
# crashes and which renderer the starts drew with. Not part of scripts/test: it takes about
# ten minutes and the whole machine.
# Usage: tests/stress/two_screens_under_load.sh <path to Nimbrel> [<starts, default 100>]
set -euo pipefail
nimbrel="$1"
starts="${2:-100}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../e2e/common.sh"
e2e_require stress-ng xdotool import Xorg
e2e_enter dual "$@"

stress-ng --cpu "$(nproc)" --timeout 3600s >/dev/null 2>&1 &
pids+=($!)

is_black() { [ "$(pixel "$1" "$2")" = "0,0,0" ]; }
crashes=0 stuck=0 opened=0
: >"$work/renderers"
for i in $(seq "$starts"); do
    rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    e2e_defaults '{"settings.v1": {"language": "en"}, "welcome.seen.v1": true}'
    move 640 400
    "$nimbrel" >"$work/log" 2>&1 &
    app=$!
    up=1
    for _ in $(seq 1200); do
        grep -q "App: started what the first frame does not need" "$work/log" && break
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    grep -q "sẵn sàng trên 2 màn hình" "$work/log" || up=0
    if [ "$up" = 1 ]; then
        # Open on the first screen, then on the second: the first closes as the second opens.
        move 640 2
        first=0 second=0
        e2e_until 60 is_black 640 150 && first=1
        move 1920 2
        e2e_until 60 is_black 1920 150 && second=1
        [ "$first$second" != 11 ] || opened=$((opened + 1))
        move 1280 400
        sleep 0.5
    fi
    status=0 killed=0
    if kill -0 "$app" 2>/dev/null; then
        kill -TERM "$app"
        for _ in $(seq 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
        if kill -0 "$app" 2>/dev/null; then
            kill -KILL "$app"
            killed=1 stuck=$((stuck + 1))
        fi
    fi
    wait "$app" || status=$?
    [ "$killed" = 0 ] || status=0
    sed -n 's/.*App: the island draws with //p' "$work/log" | head -1 >>"$work/renderers"
    case "$status" in
        0 | 143) ;;
        *)
            crashes=$((crashes + 1))
            echo "start $i: ended with status $status$([ "$up" = 1 ] || echo ' before it was up')"
            grep -E "App: drawing with|Segmentation|Aborted|fatal" "$work/log" | head -5 || true
            ;;
    esac
    [ $((i % 10)) -ne 0 ] || echo "… $i starts, $crashes crashed"
done
echo "renderers:"
sort "$work/renderers" | uniq -c
echo "starts: $starts, crashed: $crashes, opened on both screens: $opened," \
    "still running 30 s after SIGTERM: $stuck"
[ "$crashes" -eq 0 ]
