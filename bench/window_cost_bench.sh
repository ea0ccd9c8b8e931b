#!/usr/bin/env bash
# Start-up and memory of the running program beside a bare Qt Quick window of the island
# window's size (bench_quick_window_peer), both started the same way under Xvfb with a
# compositor, both drawing with the renderer and render loop the program picks on this
# machine (the peer picks by the program's own code): launch to first window mapped, and
# anonymous memory 4 s and 10 s after start (targets: at most 2× and 3× the peer's). Then
# the same with the other renderer forced on both (QSG_RHI_BACKEND=opengl where the program
# picks the software renderer, QT_QUICK_BACKEND=software where it picks OpenGL), since a
# machine with other graphics makes the program pick that one. The lines say which.
# Programs run in turn, pinned to the same cores (process_cost.sh); figures are medians.
# Usage: window_cost_bench.sh <path to Nimbrel> <path to bench_launch_probe> <path to the peer> [runs]
set -euo pipefail
nimbrel="$1"
probe="$2"
peer="$3"
runs="${4:-5}"
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${NIMBREL_BENCH_INNER:-}" != 1 ]; then
    NIMBREL_BENCH_INNER=1 exec "$here/../tests/env/with-test-env" --display xvfb --compositor -- \
        bash "$0" "$@"
fi
source "$here/process_cost.sh"
set_pin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share" \
    XDG_STATE_HOME="$work/.local/state" XDG_CACHE_HOME="$work/.cache"
export QT_QPA_PLATFORM=xcb
# Past the first-run welcome, which maps a window of its own and keeps drawing; all else as
# a new user has it (the collection game on).
mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
printf '{"welcome.seen.v1": true}\n' >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
xdotool mousemove 100 500

# How the program draws (its log) and how the peer does (it says so).
program_rendering() {
    "$nimbrel" >"$work/log" 2>&1 &
    local pid=$!
    for _ in $(seq 100); do grep -q "App: the island draws with" "$work/log" && break; sleep 0.1; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    local line
    line=$(grep -o "App: the island draws with .*" "$work/log" | head -1 || true)
    echo "${line#App: the island draws with }"
}
compare() {
    local ours theirs
    ours=$(program_rendering)
    theirs=$(timeout 20 "$peer" --describe 2>/dev/null || echo "not known")
    echo "window cost: Nimbrel draws with ${ours:-(not logged)}; the bare window with $theirs"
    [ "$ours" = "$theirs" ] || echo "window cost: ⚠️ the two draw differently"
    "${PIN[@]}" "$probe" Nimbrel "$nimbrel" "bare Qt Quick window" "$peer" "$runs" 4,10
}
cpus=$(bench_cpus)
echo "window cost (Xvfb with a compositor, pinned to CPUs ${cpus:-none}; machine: $(machine_load))"
echo "window cost: the renderer the program picks here"
compare
picked=$(program_rendering)
if [[ "$picked" == *"software renderer"* ]]; then
    echo "window cost: both told to draw with OpenGL (QSG_RHI_BACKEND=opengl)"
    QSG_RHI_BACKEND=opengl compare
else
    echo "window cost: both told to draw with Qt Quick's software renderer (QT_QUICK_BACKEND=software)"
    QT_QUICK_BACKEND=software compare
fi
