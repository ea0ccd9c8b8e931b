# shellcheck shell=bash
# CPU and frames of a running program for the benchmark scripts (sourced). The program is
# started with QT_LOGGING_RULES="$frame_rules" and its output in "$work/log"; its process id
# is $pid. `measure NAME SECONDS` notes the CPU (% of one core) and the frames drawn per
# second over SECONDS under NAME; `median NAME cpu|fps` gives the median of the notes.
frame_rules="qt.scenegraph.time.renderloop=true"
declare -A _notes=()

_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
_frames() { grep -c "frame rendered\|Frame rendered" "$work/log" || true; }

measure() {
    local name="$1" seconds="$2" t0 t1 f0 f1
    f0=$(_frames)
    t0=$(_ticks)
    sleep "$seconds"
    t1=$(_ticks)
    f1=$(_frames)
    _notes[$name.cpu]+="$(awk -v t=$((t1 - t0)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
        'BEGIN {printf "%.1f", 100 * t / hz / s}') "
    _notes[$name.fps]+="$(awk -v f=$((f1 - f0)) -v s="$seconds" 'BEGIN {printf "%.0f", f / s}') "
}

median() {
    # shellcheck disable=SC2086
    printf '%s\n' ${_notes[$1.$2]} | sort -g | awk '{v[NR] = $1} END {
        if (NR == 0) print "?"; else if (NR % 2) print v[(NR + 1) / 2];
        else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The renderer the program said it draws with ("App: drawing with …" in "$work/log").
renderer_label() {
    local line
    line=$(grep -o "App: drawing with .*" "$work/log" | head -1)
    case "$line" in
    *"software renderer"*) echo "Qt Quick's software renderer (the program's choice)" ;;
    *"Qt was told"*) echo "OpenGL on llvmpipe (QSG_RHI_BACKEND=${QSG_RHI_BACKEND:-?})" ;;
    *OpenGL*) echo "OpenGL" ;;
    *) echo "renderer not logged" ;;
    esac
}
