#!/usr/bin/env bash
# The built helper on this machine, without root or a test tree: the commands that touch
# nothing must behave exactly as the application expects.
# Usage: nbsmc_cli.sh <path to nbsmc>
set -uo pipefail
nbsmc="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# run <expected status> <expected stdout regex> <expected stderr> <args...>
run() {
    local want_status="$1" want_out="$2" want_err="$3"
    shift 3
    local status=0
    "$nbsmc" "$@" >"$work/out" 2>"$work/err" || status=$?
    local out err
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    if [ "$status" -ne "$want_status" ] || ! [[ "$out" =~ $want_out ]] || [ "$err" != "$want_err" ]; then
        echo "FAIL: nbsmc $*: status $status, stdout '$out', stderr '$err'"
        failed=1
    else
        echo "ok: nbsmc $*"
    fi
}

# A machine with a controllable battery shows its state; one without shows n/a.
run 0 '^chte=(n/a|0|1)$' "" status
run 1 '^$' "charge-inhibit 0|1" charge-inhibit 2
run 1 '^$' "dung: nbsmc version|status|charge-inhibit 0|1|lowpower 0|1"
run 0 '^1$' "" version
exit "$failed"
