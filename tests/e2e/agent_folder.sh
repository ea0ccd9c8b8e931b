#!/usr/bin/env bash
# The agents' channel folder ~/.nimbrel when other users can write to it: `Nimbrel hook`
# leaves no event there, and the running program neither reads the queue files found there
# nor listens there, and says why once in its log.
# Usage: agent_folder.sh <path to Nimbrel>
set -euo pipefail
nimbrel="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
e2e_enter xvfb "$@"

e2e_defaults '{"settings.v1": {"agentSoundEnabled": false}, "welcome.seen.v1": true}'
# A queue file as another user with write access could plant it.
mkdir -p "$work/.nimbrel/queue"
printf '{"sessionId":"planted","agentKind":"claude","eventName":"Notification","timestamp":%s}\n' \
    "$(date +%s)" >"$work/.nimbrel/queue/1-planted.json"
chmod 0777 "$work/.nimbrel"

"$nimbrel" hook --agent claude --event Stop --session s1 --project /tmp/p ||
    fail "the hook failed"
[ "$(find "$work/.nimbrel" -type f | wc -l)" -eq 1 ] || fail "the hook wrote into the open folder"

"$nimbrel" >"$work/log" 2>&1 &
pid=$!
pids+=("$pid")
e2e_wait_ready "sẵn sàng trên" "not ready"
[ "$(grep -c "AgentMonitor: not using $work/.nimbrel: other users have access (mode 0777)" "$work/log")" -eq 1 ] ||
    fail "the refusal is not logged once"
grep -q "drained" "$work/log" && fail "the queue was read"
[ -f "$work/.nimbrel/queue/1-planted.json" ] || fail "the planted file was taken"
[ -e "$work/.nimbrel/agents.sock" ] && fail "it listens in the open folder"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "ok: an open ~/.nimbrel gets no event from the hook, and the program neither reads nor listens there"
