# The shared start of the end-to-end scripts, sourced first thing:
#     source "$(dirname "$0")/common.sh"
#     e2e_enter xvfb "$@"        # or dual: two screens
# e2e_enter runs the script again inside tests/env/with-test-env (its own X display with a
# compositor, so the island's transparent parts show, and a private session bus) unless it
# already runs there. It then gives the script a private home in $work; the processes whose
# ids the script adds to $pids are stopped, newest first, when it ends.
# e2e_enter_without_compositor does the same on a display where no compositing manager runs.
# shellcheck shell=bash

e2e_enter() {
    _e2e_enter --compositor "$@"
}

e2e_enter_without_compositor() {
    _e2e_enter "" "$@"
}

_e2e_enter() {
    local compositor="$1" display="$2"
    shift 2
    if [ "${NIMBREL_E2E_INNER:-}" != 1 ]; then
        NIMBREL_E2E_INNER=1 exec "$(dirname "${BASH_SOURCE[0]}")/../env/with-test-env" \
            --display "$display" ${compositor:+"$compositor"} -- bash "$0" "$@"
    fi
    work=$(mktemp -d)
    pids=()
    trap e2e_cleanup EXIT
    export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share"
    export QT_QPA_PLATFORM=xcb
}

e2e_cleanup() {
    local status=$?
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    e2e_check_log "$work/log" || status=1
    rm -rf "$work"
    exit "$status"
}

# A layout or binding loop, or any warning of a QML file, in the program's log fails the
# run, whatever the script checked: such a loop can keep a window from ever settling while
# everything else looks fine, and a view's error leaves it half drawn.
e2e_check_log() {
    [ -f "$1" ] || return 0
    local found
    found=$(grep -E -i 'binding loop detected|polish\(\) loop|polish loop|\.qml:[0-9]+' "$1" |
        head -5) || true
    [ -z "$found" ] && return 0
    echo "FAIL: the program's log has QML warnings or layout loops:"
    echo "$found"
    return 1
}

# Ends the run with the program's log. A script may define its own after sourcing this.
fail() {
    echo "FAIL: $*"
    echo "--- log:"
    cat "$work/log" 2>/dev/null || true
    exit 1
}

# Raw pointer events, which the island follows, come from relative motion: an absolute
# XTEST move alone is not reported by the server, so each move ends with a 1 px step.
move() { xdotool mousemove "$1" "$2" mousemove_relative -- 1 0; }

# The colour of one pixel of the root window, as "r,g,b".
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n '2p' | sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}
