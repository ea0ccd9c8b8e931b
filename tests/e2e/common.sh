# The shared start of the end-to-end scripts, sourced first thing:
#     source "$(dirname "$0")/common.sh"
#     e2e_enter xvfb "$@"        # or dual: two screens
# e2e_enter runs the script again inside tests/env/with-test-env (its own X display with a
# compositor, so the island's transparent parts show, and a private session bus) unless it
# already runs there. It then gives the script a private home in $work; the processes whose
# ids the script adds to $pids are stopped, newest first, when it ends.
# e2e_enter_without_compositor does the same on a display where no compositing manager runs.
# The scripts run with pipefail: match a command's output with `cmd | grep PATTERN >/dev/null`,
# never `grep -q`, which stops reading at the first match, so a command still writing (a
# python3 loop under PYTHONUNBUFFERED, pw-metadata) dies of SIGPIPE and fails the match.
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
    export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share" \
        XDG_STATE_HOME="$work/.local/state" XDG_CACHE_HOME="$work/.cache"
    export QT_QPA_PLATFORM=xcb
    # The outside services the program asks are the loopback's discard port, unless the script
    # starts a stand-in of its own (it sets the variable after this): no run reaches beyond
    # the machine, whether or not the machine lets the tests run without a network.
    local nowhere=http://127.0.0.1:9
    export NIMBREL_WEATHER_LOOPBACK_PORT=9 NIMBREL_SCENE_HOST="$nowhere/" \
        NIMBREL_TICKER_HOST="$nowhere" NIMBREL_TRANSLATE_HOST="$nowhere" NIMBREL_FILE_HOST="$nowhere"
}

e2e_cleanup() {
    local status=$?
    e2e_report_crashes || status=1
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    e2e_check_log "$work/log" || status=1
    rm -rf "$work"
    exit "$status"
}

# A process the script started that has already ended by a signal of its own (a crash, not
# the script's kill) is named with its signal, so a run whose program crashed says so rather
# than "no panel within 20 s". Returns 1 when one did.
e2e_report_crashes() {
    local p code crashed=0
    for p in "${pids[@]}"; do
        kill -0 "$p" 2>/dev/null && continue
        code=0
        wait "$p" 2>/dev/null || code=$?
        # 127: not a child of this shell (already waited for); 128 + N: ended by signal N.
        case "$code" in
            132 | 133 | 134 | 135 | 136 | 139)
                echo "CRASHED: process $p that the script started ended with signal" \
                    "$((code - 128)) (SIG$(kill -l $((code - 128)) 2>/dev/null || echo '?'))"
                crashed=1
                ;;
        esac
    done
    [ "$crashed" = 0 ]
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

# Ends the run as skipped (exit 77, which CTest shows as such) unless every named tool is
# installed.
e2e_require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
    done
}

# Writes the program's stored settings, the JSON text $1, to the private home's
# defaults.json, as the program reads them at its start.
e2e_defaults() {
    mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
    printf '%s\n' "$1" >"$XDG_CONFIG_HOME/Nimbrel/defaults.json"
}

# Waits up to 60 s for the text $1 in the program's log (its line "Nimbrel sẵn sàng trên N
# màn hình." once every screen has its island); the run fails with the message $2 if it does
# not come.
e2e_wait_log() {
    for _ in $(seq 600); do grep -q "$1" "$work/log" && break; sleep 0.1; done
    grep -q "$1" "$work/log" || fail "$2"
}

# Waits for the program's line $1 that every screen has its island ("sẵn sàng trên" when
# not given a more exact one), then for its line that what the first frame does not need
# has started too (the game, the agents' channel, the hotkeys, the login entry): a script
# goes on only when the program is wholly up. The run fails with the message $2 otherwise.
e2e_wait_ready() {
    e2e_wait_log "${1:-sẵn sàng trên}" "$2"
    e2e_wait_log "App: started what the first frame does not need" "$2 (the rest of its start)"
}

# Waits up to 60 s (a loaded machine runs the program many times slower) for the command to
# succeed; returns as soon as it does. Usage: wait_for CHECK…
wait_for() { e2e_until 60 "$@"; }

# Starts the loopback stand-in for a web service $1 (a script beside this one) with the
# further arguments, and waits until it listens: it writes its port to $work/port. The run
# fails if it does not, within 60 s or because it ended (no loopback, say).
e2e_fixture() {
    python3 -B "$(dirname "${BASH_SOURCE[0]}")/$1" "$work/port" "${@:2}" &
    pids+=("$!")
    for _ in $(seq 600); do
        [ -s "$work/port" ] && break
        kill -0 "${pids[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$work/port" ] || fail "the stand-in $1 did not start"
}

# The screen as $shots/<name>.png, where the script was given a folder for screenshots.
shot() { [ -z "${shots:-}" ] || import -window root "$shots/$1.png"; }

# Ends the run with the program's log, and the screen as $shots/$fail_shot.png where the
# script names one. A script may define its own after sourcing this.
fail() {
    echo "FAIL: $*"
    [ -z "${fail_shot:-}" ] || shot "$fail_shot"
    echo "--- log:"
    cat "$work/log" 2>/dev/null || true
    exit 1
}

# Raw pointer events, which the island follows, come from relative motion: an absolute
# XTEST move alone is not reported by the server, so each move ends with a 1 px step.
move() { xdotool mousemove "$1" "$2" mousemove_relative -- 1 0; }

# The x of the n-th tab button of the open island's header: runs of columns with bright text
# in the header's band, from just inside the island's left edge to its centre.
tab_x() {
    (import -window root -crop 480x14+480+9 png:- 2>/dev/null | convert - +repage \
        -colorspace gray -depth 8 txt:- 2>/dev/null |
        awk -F'[,: ]+' -v want="$1" '
            NR > 1 { v = $0; sub(/.*gray\(/, "", v); sub(/\).*/, "", v); v = v + 0
                     if (v > top[$1] + 0) top[$1] = v; if (!($1 in low) || v < low[$1]) low[$1] = v }
            END {
                for (x = 0; x < 480 && !(low[x] < 25); x++) {}
                x += 12
                for (; x < 480; x++) {
                    bright = top[x] > 90
                    if (bright && !inrun) { start = x; inrun = 1 }
                    if (bright) last = x
                    if (!bright && inrun && x - last > 10) {
                        runs++
                        if (runs == want) { print int((start + last) / 2) + 480; exit }
                        inrun = 0
                    }
                }
            }') || true
}

# The pointer moved as a hand moves it, in eight steps of `move`.
glide() { # from_x from_y to_x to_y
    local i
    for i in $(seq 1 8); do
        move "$(($1 + ($3 - $1) * i / 8))" "$(($2 + ($4 - $2) * i / 8))"
        sleep 0.04
    done
}

# The colour of one pixel of the root window, as "r,g,b".
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n '2p' | sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

# The pointer as a person moves it: to (x, y), then a small step there and back, since the
# island follows raw motion, which a bare jump lacks.
point() {
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool mousemove_relative 2 1
    sleep 0.2
    xdotool mousemove_relative -- -2 -1
}

# The mean colour of a region of the screen (an ImageMagick geometry, WxH+X+Y) as "r g b".
mean() {
    import -window root -crop "$1" +repage "$work/crop.png" 2>/dev/null
    convert "$work/crop.png" -resize 1x1\! -depth 8 txt:- | sed -n '2p' |
        sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/'
}

# A checksum of a region of the screen: it differs when anything in the region moved.
sum() { import -window root -crop "$1" -depth 8 rgb:- 2>/dev/null | md5sum; }

# How many pixels near the colour $1 the open island's panel shows.
count_colour() {
    import -window root -crop 1200x290+360+40 png:- 2>/dev/null | convert - +repage \
        -fuzz 10% -fill white -opaque "$1" -fill black +opaque white \
        -format "%[fx:round(mean*w*h)]" info:
}

# Runs the look "$@" (a command that prints what it sees, or nothing while what it waits for
# is not there) until it prints the same text on three looks or more spanning at least $1
# seconds, and prints that text; fails (status 1, nothing printed) when that has not come
# within $2 seconds. A busy machine draws seldom, so two equal looks in a row may straddle
# a spring still on its way: only a picture that stays put for longer than any of the
# island's springs takes counts as one at rest. Usage: e2e_at_rest STILL DEADLINE LOOK…
e2e_at_rest() {
    local still=$(($1 * 1000000)) deadline=$(($2 * 1000000))
    shift 2
    local start=${EPOCHREALTIME//[!0-9]/} now seen previous="" since=0 same=0
    while :; do
        seen=$("$@" 2>/dev/null) || seen=""
        now=${EPOCHREALTIME//[!0-9]/}
        if [ -n "$seen" ] && [ "$seen" = "$previous" ]; then
            same=$((same + 1))
            if [ "$same" -ge 2 ] && [ $((now - since)) -ge "$still" ]; then
                printf '%s\n' "$seen"
                return 0
            fi
        else
            previous="$seen" since=$now same=0
        fi
        [ $((now - start)) -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

# Runs the check "$@" until it succeeds, for at most $1 seconds; its status is the check's
# last. Usage: e2e_until DEADLINE CHECK…
e2e_until() {
    local deadline=$(($1 * 1000000)) start=${EPOCHREALTIME//[!0-9]/}
    shift
    until "$@"; do
        [ $((${EPOCHREALTIME//[!0-9]/} - start)) -lt "$deadline" ] || return 1
        sleep 0.2
    done
}
