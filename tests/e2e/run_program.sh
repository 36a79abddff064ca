#!/usr/bin/env bash
# Runs the real program under Xvfb with the emulator preloaded in place of
# hidapi and checks that it searched for the family's devices, found the
# emulated ones and probed them.
#   run_program.sh PROGRAM PRELOAD_LIBRARY
set -euo pipefail
program="$1"
preload="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" NO_AT_BRIDGE=1
export QUIB_EMU_DEVICES="8:00012345:QDM04,4:00000077:Old phone,10:00054321:QDM04_93:secret"
export QUIB_EMU_LOG="$work/calls.log"
# The program may be built with AddressSanitizer; the emulator then comes first.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0:detect_leaks=0"
LD_PRELOAD="$preload" "$program" &
pid=$!
for _ in $(seq 1 100); do
  if [ -f "$QUIB_EMU_LOG" ] && [ "$(grep -c '^open .* -> 1' "$QUIB_EMU_LOG")" -ge 3 ]; then break; fi
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "--- emulator calls"; cat "$QUIB_EMU_LOG" || true
for pid_hex in 0007 0004 0008 0009 000a 000b; do
  grep -q "enumerate [0-9a-f]*:$pid_hex" "$QUIB_EMU_LOG" || { echo "no search for product $pid_hex"; exit 1; }
done
# The three emulated devices were each probed (opened and closed) once listed.
[ "$(grep -c '^open .* -> 1' "$QUIB_EMU_LOG")" -ge 3 ] || { echo "devices were not probed"; exit 1; }
echo "3 passed, 0 failed"
