# The checks every contact-sheet switch of the program must pass, sourced by the scripts
# that test one (`--eq-sheet`, `--qc-sheet`, `--contact-sheet`, …): the picture is
# (re)written at the expected width, the log names it with its size, the status is 0 and
# no QML warning is logged and the user's settings folder is left exactly as it was (a damaged settings file included).
# Sets up a private home; the script sets `nimbrel` before calling sheet_run.
# shellcheck shell=bash

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share" \
    XDG_STATE_HOME="$work/.local/state" XDG_CACHE_HOME="$work/.cache"
mkdir -m 700 "$work/run" "$work/tmp"
# The pictures go to the temporary folder: one of this run's own.
export XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp"
fail() { echo "FAIL: $*"; [ ! -f "$work/log" ] || { echo "--- log:"; cat "$work/log"; }; exit 1; }

# Width and height of a PNG from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ print ($1*16777216+$2*65536+$3*256+$4) "x" ($5*16777216+$6*65536+$7*256+$8) }'
}

# One run, checked.
# sheet_run <label> <defaults.json contents> <output> <width in pixels, empty for any>
#           <log tag> <program arguments…> -- <env command…>
# The log must hold "<log tag> -> <output> (<width>x<height>)".
sheet_run() {
    local label="$1" document="$2" out="$3" width="$4" tag="$5"
    shift 5
    local args=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do args+=("$1"); shift; done
    [ $# -eq 0 ] || shift
    rm -rf "$XDG_CONFIG_HOME"
    mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
    printf '%s' "$document" >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
    cp "$XDG_CONFIG_HOME/Nimbrel/defaults.json" "$work/before.json"
    touch "$work/stamp"
    sleep 0.01
    local status=0
    "$@" "$nimbrel" "${args[@]}" >"$work/log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "$label: exit status $status"
    [ "$out" -nt "$work/stamp" ] || fail "$label: $out was not (re)written"
    local size
    size=$(png_size "$out")
    [ -z "$width" ] || [ "${size%x*}" = "$width" ] ||
        fail "$label: the PNG is $size, not $width pixels wide"
    grep -qF "$tag -> $out ($size)" "$work/log" || fail "$label: no log line for $size"
    ! grep -E "qrc:/qt/qml/.*(Error|Unable|undefined|TypeError|Cannot|is not a type)" "$work/log" ||
        fail "$label: QML warnings"
    cmp -s "$work/before.json" "$XDG_CONFIG_HOME/Nimbrel/defaults.json" ||
        fail "$label: defaults.json changed"
    [ "$(ls -A "$XDG_CONFIG_HOME/Nimbrel")" = defaults.json ] ||
        fail "$label: the settings folder changed: $(ls -A "$XDG_CONFIG_HOME/Nimbrel")"
    echo "ok: $label ($size)"
}

# Runs on the X display (when there is one) and offscreen, and once more offscreen with a
# damaged settings file.
# sheet_runs_everywhere <defaults.json contents> <damaged contents> <output> <width> <log tag>
#                       <program arguments…>
sheet_runs_everywhere() {
    local stored="$1" damaged="$2" out="$3" width="$4" tag="$5"
    shift 5
    if [ -n "${DISPLAY:-}" ]; then
        sheet_run "on the display" "$stored" "$out" "$width" "$tag" "$@" -- env QT_QPA_PLATFORM=xcb
    fi
    sheet_run "offscreen" "$stored" "$out" "$width" "$tag" "$@" -- env -u DISPLAY -u QT_QPA_PLATFORM
    sheet_run "damaged settings file" "$damaged" "$out" "$width" "$tag" "$@" -- \
        env -u DISPLAY -u QT_QPA_PLATFORM
}
