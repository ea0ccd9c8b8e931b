#!/usr/bin/env bash
# `cmake --install` into a fresh prefix (with a space in its path): the program, its
# library, the desktop entry naming the installed program and the icon land there; the
# installed program answers --help and, without a display, says so in one line; started on
# a display, it registers launch at login for the installed program, not the build's.
# Usage: install_prefix.sh <cmake> <build folder>
set -euo pipefail
cmake_command="$1"
build="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_enter_without_compositor xvfb "$@"

prefix="$work/My Apps"
"$cmake_command" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }
program="$prefix/bin/Nimbrel"
for f in "$program" "$prefix/lib/nimbrel/libnimbrel-app.so" \
         "$prefix/lib/nimbrel/libnimbrel-media.so" \
         "$prefix/share/applications/nimbrel.desktop" \
         "$prefix/share/icons/hicolor/scalable/apps/nimbrel.svg"; do
    [ -f "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
[ -x "$program" ] || fail "the installed program is not executable"
entry="$prefix/share/applications/nimbrel.desktop"
grep -qxF "Exec=\"$program\" %f" "$entry" || fail "the desktop entry does not start $program: $(grep Exec "$entry")"
grep -qx "MimeType=application/vnd.nimbrel.pokemon-gift+json;" "$entry" ||
    fail "the desktop entry does not open gift files"
[ -f "$prefix/share/mime/packages/nimbrel-pokemon-gift.xml" ] || fail "the gift file type is not installed"
grep -qx "Icon=nimbrel" "$entry" || fail "the desktop entry names no icon"
grep -qx "Type=Application" "$entry" || fail "the desktop entry is no application"

# --help, with and without a display.
env -u DISPLAY "$program" --help >"$work/help" 2>&1 || fail "--help failed: $(cat "$work/help")"
grep -q "hook" "$work/help" || fail "--help does not mention the hook command"
"$program" --help >/dev/null 2>&1 || fail "--help failed on a display"

# No display: the installed library loads, then one clear line and status 1.
status=0
env -u DISPLAY -u QT_QPA_PLATFORM "$program" >"$work/nodisplay" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "without a display: status $status, $(cat "$work/nodisplay")"
[ "$(cat "$work/nodisplay")" = "Nimbrel needs an X11 display; DISPLAY is not set" ] ||
    fail "without a display it said: $(cat "$work/nodisplay")"

# A first start of the installed program: its login entry names the installed program.
e2e_defaults '{"welcome.seen.v1": true}'
"$program" >"$work/log" 2>&1 &
pid=$!
pids+=("$pid")
e2e_wait_ready "sẵn sàng trên" "the installed program did not start"
autostart="$XDG_CONFIG_HOME/autostart/nimbrel.desktop"
[ -f "$autostart" ] || fail "no launch-at-login entry"
grep -qxF "Exec=\"$program\"" "$autostart" ||
    fail "the login entry starts $(grep Exec "$autostart"), not $program"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "ok: installed into a prefix; entry, icon, --help, no-display message and login entry"
