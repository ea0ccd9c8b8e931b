#!/usr/bin/env bash
# The settings window end to end: hovering the island and clicking its gear brings the
# window up; switching the equaliser on in its Widgets tab is saved to defaults.json by the
# settings' own save (1.2 s after the change; the time taken is printed); Escape hides the
# window; Quit ends Nimbrel with status 0 after saving a change made just before it.
# Usage: settings_window.sh <path to Nimbrel> [<folder for the screenshots>]
# Runs on its own Xvfb display with a compositor; exits 77 (skipped) without PipeWire, which
# the equaliser's switch needs.
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_require pipewire pw-cli xdotool import convert
source "$here/settings_common.sh"
e2e_enter xvfb "$@"

defaults="$XDG_CONFIG_HOME/Nimbrel/defaults.json"
shot() { [ -z "$shots" ] || import -window root "$shots/settings-$1.png" 2>/dev/null || true; }
fail() {
    echo "FAIL: $*"
    shot fail
    echo "--- log:"
    cat "$work/log" 2>/dev/null || true
    exit 1
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# A command that fails on its own ends the run with its line, not silently.
set -E
trap 'fail "line $LINENO: $BASH_COMMAND"' ERR

# The equaliser can run while PipeWire does.
pipewire >"$work/pipewire.log" 2>&1 &
pids+=($!)
for _ in $(seq 600); do pw-cli info 0 >/dev/null 2>&1 && break; sleep 0.1; done
pw-cli info 0 >/dev/null 2>&1 || { echo "skipped: PipeWire did not start"; exit 77; }

mkdir -p "$XDG_CONFIG_HOME/Nimbrel"
printf '%s\n' '{"settings.v1": {"language": "en", "eqEnabled": false, "clipboardEnabled": false}, "welcome.seen.v1": true}' \
    >"$defaults"
xsetroot -solid '#3060a0'

"$nimbrel" >"$work/log" 2>&1 &
app=$!
pids+=($app)
e2e_wait_ready "sẵn sàng trên" "Nimbrel did not come up"
sleep 1

open_settings
echo "settings window $wid at $X,$Y ${WIDTH}x$HEIGHT"
[ "$WIDTH" -eq 900 ] || fail "the window is $WIDTH wide, not 900"
shot opened

# The Widgets tab (the middle of the tab bar), then its "Tools" group (the third segment of
# the group switcher) and the equaliser's switch (third row).
open_widgets_group 2
shot widgets-tools
row_switch() { # row index
    xdotool mousemove "$(widget_switch_x)" "$(widget_row_y "$1")" click 1
}
grep -qE '"eqEnabled": *false' "$defaults" || fail "the equaliser was not off to begin with"
saved=""
# The settings save themselves 1.2 s after the last change; the wait allows for a busy
# machine. The program keeps running, so this is that save, not the one at the end. Under
# load the first click can land before the group's rows are laid out: while the stored value
# is still off, the switch is clicked once more.
for _ in 1 2; do
    grep -qE '"eqEnabled": *false' "$defaults" || break
    row_switch 2
    clicked=$(now_ms)
    while [ $(($(now_ms) - clicked)) -lt 6000 ]; do
        if grep -qE '"eqEnabled": *true' "$defaults" 2>/dev/null; then
            saved=$(($(now_ms) - clicked))
            break
        fi
        sleep 0.05
    done
    [ -n "$saved" ] && break
done
shot equaliser-on
[ -n "$saved" ] || fail "switching the equaliser on was not saved"
kill -0 "$app" 2>/dev/null || fail "Nimbrel ended"
echo "equaliser switch saved after $saved ms"

# Escape hides the window; it stays for the next opening.
xdotool key Escape
for _ in $(seq 600); do
    xdotool search --onlyvisible --name "$settings_title" >/dev/null 2>&1 || break
    sleep 0.1
done
! xdotool search --onlyvisible --name "$settings_title" >/dev/null 2>&1 || fail "Escape did not close the window"
kill -0 "$app" 2>/dev/null || fail "Nimbrel ended with the window"

# Opened again, on the tab it was left on. Quit's place first: the first segment of the tab
# bar (found by the bar's left edge) is General, whose form ends with Quit, the rightmost
# red button.
open_settings
left=$(pixels 300 1 $((X + 150)) $((Y + 25)) | awk '!found && $3 < 235 { print $1; found = 1 }')
[ -n "$left" ] || fail "no tab bar"
select_segment $((left + 30)) $((Y + 25))
xdotool mousemove $((X + 300)) $((Y + HEIGHT / 2))
for _ in $(seq 15); do xdotool click 5; done
# Where Quit shows now ("x y"), empty while it does not.
quit_spot() {
    pixels 560 140 $((X + 20)) $((Y + HEIGHT - 140)) |
        awk '$3 > 150 && $4 < 80 && $5 < 90 { if ($1 > x) x = $1; n[$1] = n[$1] " " $2 }
             END { if (x) { split(n[x], ys, " "); print x - 20, ys[1] } }'
}
# A busy machine scrolls late: Quit's place is taken once two looks agree.
quit=""
for _ in $(seq 200); do
    spot=$(quit_spot)
    [ -n "$spot" ] && [ "$spot" = "$quit" ] && break
    quit=$spot
    sleep 0.3
done
shot general-end
[ -n "$quit" ] || fail "no Quit button at the end of the General tab"
# The clipboard switched on in the Widgets tab, then Quit at once, well before the
# settings' own save: the termination saves the change.
xdotool mousemove $((X + 450)) $((Y + 25)) click 1 sleep 0.15 \
    mousemove $((X + 249)) $((Y + 97 + 12 + 56 + 25)) click 1 sleep 0.15 \
    mousemove $((left + 30)) $((Y + 25)) click 1
# Back on General, Quit is clicked where it shows again.
for _ in $(seq 600); do [ "$(quit_spot)" = "$quit" ] && break; sleep 0.05; done
early=""
# On a very busy machine the settings' own save may come first; the run says so.
grep -qE '"clipboardEnabled": *true' "$defaults" && early=" (the settings' own save came first)"
xdotool mousemove ${quit% *} ${quit#* } click 1
status=0
# The equaliser is running: its chain is taken down first, which takes a while on a busy
# machine.
for _ in $(seq 600); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "Quit did not end Nimbrel"
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "Nimbrel ended with status $status"
grep -q "App: stopped" "$work/log" || fail "no clean shut-down"
grep -qE '"clipboardEnabled": *true' "$defaults" || fail "the change before Quit was not saved"
echo "ok: the gear opens the settings window, its switches are saved, Escape hides it, Quit ends Nimbrel with status 0 and the settings saved$early"
