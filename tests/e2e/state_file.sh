#!/usr/bin/env bash
# Runs the real program under Xvfb with the emulator preloaded, seeded with a
# device's settings, closes it the ordinary way and checks that the state
# file the emulator writes at exit holds exactly what the device stored.
#   state_file.sh PROGRAM PRELOAD_LIBRARY CLOSE_WINDOWS SEED
set -euo pipefail
program="$1"
preload="$2"
close_windows="$3"
seed="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" NO_AT_BRIDGE=1
export QUIB_EMU_DEVICES="8:00012345:QDM04"
export QUIB_EMU_SETTINGS="$seed"
export QUIB_EMU_LIST_IDS="24,28,58,59,144,156,157,172,173,181,187"
export QUIB_EMU_STATE="$work/state.pkts"
export QUIB_EMU_LOG="$work/calls.log"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0:detect_leaks=0"
LD_PRELOAD="$preload" "$program" &
pid=$!
# Listed and probed: the main window is up.
for _ in $(seq 1 600); do
  if [ -f "$QUIB_EMU_LOG" ] && grep -q '^open .* -> 1' "$QUIB_EMU_LOG"; then break; fi
  sleep 0.1
done
ended=0
for _ in $(seq 1 600); do
  "$close_windows" || true
  sleep 0.1
  if ! kill -0 "$pid" 2>/dev/null; then ended=1; break; fi
done
if [ "$ended" != 1 ]; then kill "$pid" 2>/dev/null || true; echo "the program did not end when its window was closed"; exit 1; fi
wait "$pid" || true
[ -s "$QUIB_EMU_STATE" ] || { echo "the state file is empty"; exit 1; }
normalise() { sed 's/#.*//' "$1" | tr 'a-f' 'A-F' | tr -s ' \t' ' ' | sed 's/^ //; s/ $//' | grep -v '^$' | sort -u; }
if ! diff <(normalise "$seed") <(normalise "$QUIB_EMU_STATE") >"$work/diff"; then
  echo "the state file differs from what the device holds:"; head -20 "$work/diff"; exit 1
fi
echo "1 passed, 0 failed"
