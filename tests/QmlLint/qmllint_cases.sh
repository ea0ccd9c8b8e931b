#!/usr/bin/env bash
# qmllint with the project's own settings (.qmllint.ini at the top of the tree) and the
# build's module descriptions: each case below either passes or fails with the warning named.
# Usage: qmllint_cases.sh <qmllint> <import path>...
set -uo pipefail
qmllint=$1
shift
if [ ! -x "$qmllint" ]; then
    echo "qmllint not found at $qmllint"
    exit 77
fi
imports=()
for path in "$@"; do
    imports+=(-I "$path")
done
cases_dir="$(cd "$(dirname "$0")/cases" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"

# file | passes (yes/no) | what the warning names
cases=(
    "Sound.qml|yes|"
    "MisspeltItemProperty.qml|no|\"widht\""
    "MisspeltMemberRead.qml|no|Property \"visibel\" not found on type \"PokemonSprite\""
    "MisspeltAttached.qml|no|\"enabeld\""
    "UnknownImport.qml|no|Failed to import Nimbrel.NoSuchModule"
    "WrongValueType.qml|no|Cannot assign binding of type QRectF to QSize"
)

failures=0
for entry in "${cases[@]}"; do
    IFS='|' read -r file passes expected <<<"$entry"
    output=$(cd "$cases_dir" && "$qmllint" --bare "${imports[@]}" "$file" 2>&1)
    status=$?
    if [ "$passes" = yes ]; then
        if [ $status -ne 0 ] || grep -q '^Warning' <<<"$output"; then
            echo "FAIL $file: expected no warning, got (exit $status):"
            echo "$output"
            failures=$((failures + 1))
        fi
    else
        if [ $status -eq 0 ] || ! grep -qF -- "$expected" <<<"$output"; then
            echo "FAIL $file: expected a failing warning naming $expected, got (exit $status):"
            echo "$output"
            failures=$((failures + 1))
        fi
    fi
done
[ $failures -eq 0 ] && echo "every case as expected"
exit $((failures > 0))
