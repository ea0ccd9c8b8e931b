#!/usr/bin/env bash
# Start-up and resident memory of the running program beside a bare Qt Quick window of the
# island window's size (bench_quick_window_peer), both started the same way under Xvfb with
# a compositor and software OpenGL: launch to first window mapped, and anonymous memory a
# few seconds after start. Each figure is printed with the peer's and the ratio.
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
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share"
export QT_QPA_PLATFORM=xcb
# Past the first-run welcome, which maps a window of its own and keeps drawing.
mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
printf '{"welcome.seen.v1": true}\n' >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
xdotool mousemove 100 500
# Where OpenGL is software, as here, the program draws with Qt Quick's software renderer by
# its own choice, while the bare window keeps Qt's default (OpenGL on llvmpipe). Beside
# that, both told to use the software renderer.
"$probe" Nimbrel "$nimbrel" "bare Qt Quick window" "$peer" "$runs" 4
QT_QUICK_BACKEND=software "$probe" Nimbrel "$nimbrel" \
    "bare Qt Quick window on the software renderer" "$peer" "$runs" 4
