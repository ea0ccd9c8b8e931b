#!/usr/bin/env bash
# The system monitor and the Bluetooth batteries in the running program. With the monitor in
# the right compact slot, the closed island shows it and the sampler runs; a headset that is
# connected with 80 % battery on a mocked BlueZ (python3-dbusmock on a private system bus)
# reaches the application's Bluetooth controller, and its leaving empties the list.
# Usage: system_controls.sh <path to Nimbrel> [<folder for the screenshots>]
# Exits 77 (skipped) where python3-dbusmock is missing.
set -euo pipefail
nimbrel="$1"
shots="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_enter xvfb "$@"

/usr/bin/python3 -c 'import dbusmock' 2>/dev/null || { echo "skipped: python3-dbusmock is not installed"; exit 77; }

# A private system bus with BlueZ mocked on it.
dbus-daemon --config-file=/usr/share/dbus-1/session.conf --address="unix:path=$work/system_bus" \
    --nofork --print-address=3 3>"$work/addr" &
pids+=("$!")
for _ in $(seq 600); do [ -s "$work/addr" ] && break; sleep 0.1; done
[ -s "$work/addr" ] || fail "no private system bus"
DBUS_SYSTEM_BUS_ADDRESS="$(head -1 "$work/addr")"
export DBUS_SYSTEM_BUS_ADDRESS
/usr/bin/python3 -m dbusmock --system -t bluez5 >"$work/mock.log" 2>&1 &
pids+=("$!")
bluez() { gdbus call --system -d org.bluez "$@" >/dev/null; }
for _ in $(seq 600); do bluez -o / -m org.freedesktop.DBus.Peer.Ping 2>/dev/null && break; sleep 0.1; done
bluez -o / -m org.bluez.Mock.AddAdapter hci0 my-computer
bluez -o / -m org.bluez.Mock.AddDevice hci0 11:22:33:44:55:66 'Mock Headset'
bluez -o / -m org.bluez.Mock.ConnectDevice hci0 11:22:33:44:55:66
bluez -o /org/bluez/hci0/dev_11_22_33_44_55_66 -m org.freedesktop.DBus.Mock.AddProperties \
    org.bluez.Battery1 "{'Percentage': <byte 80>}"

xsetroot -solid '#000000'
e2e_defaults '{"settings.v1": {"compactSlotRight": "System Monitor", "lyricsEnabled": false, "agentSoundEnabled": false}, "welcome.seen.v1": true}'
"$nimbrel" >"$work/log" 2>&1 &
pid=$!
pids+=("$pid")
e2e_wait_log "App: started" "not started"

for _ in $(seq 600); do grep -q "Bluetooth: 1 connected device(s), 1 with a battery level" "$work/log" && break; sleep 0.1; done
grep -q "Bluetooth: 1 connected device(s), 1 with a battery level" "$work/log" ||
    fail "the headset and its battery did not arrive"
for _ in $(seq 600); do grep -q "SystemMonitor: sampling on" "$work/log" && break; sleep 0.1; done
grep -q "SystemMonitor: sampling on" "$work/log" || fail "the compact slot did not start the sampler"
[ -z "$shots" ] || import -window root -crop 600x60+660+0 "$shots/system-controls-closed.png"

bluez -o / -m org.bluez.Mock.DisconnectDevice hci0 11:22:33:44:55:66
for _ in $(seq 600); do grep -q "Bluetooth: 0 connected device(s)" "$work/log" && break; sleep 0.1; done
grep -q "Bluetooth: 0 connected device(s)" "$work/log" || fail "the headset did not leave"

grep -E "Nimbrel/(SystemControls|Island)/.*(Error|Unable|undefined|TypeError|Cannot)" "$work/log" &&
    fail "QML warnings"
kill -0 "$pid" || fail "exited"
echo "ok: the monitor samples for its compact slot, the headset's battery arrives from BlueZ"
