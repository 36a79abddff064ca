#!/usr/bin/env bash
# Runs a benchmark program and checks its exit status and that its output
# names what it should:
#   exit_status.sh STATUS TEXT PROGRAM [ARGUMENTS...]
set -uo pipefail
expected="$1"
text="$2"
shift 2
output="$("$@" 2>&1)"
status=$?
printf '%s\n' "$output"
[ "$status" -eq "$expected" ] || { echo "exit status $status, expected $expected"; exit 1; }
grep -qF -- "$text" <<<"$output" || { echo "the output does not hold: $text"; exit 1; }
