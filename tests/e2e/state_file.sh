#!/usr/bin/env bash
# Runs the real program under Xvfb with the emulator preloaded and seeded with
# a device's settings, and works it as a user would with the keyboard: opens
# the device from the list, opens "Device control" in its settings window,
# types a new device name, moves the contrast slider, presses "OK", and
# closes every window the ordinary way. The state file the emulator writes at
# exit must hold the seed with exactly the new name and contrast.
#   state_file.sh PROGRAM PRELOAD_LIBRARY CLOSE_WINDOWS SEED PATIENCE_MS
# Each step waits for its event (a window title, a line of the emulator's
# call log), at most PATIENCE_MS; nothing depends on how fast the machine is.
set -euo pipefail
# The script works windows by their titles and closes every window it finds:
# it gets an X display of its own, so that the windows of tests running
# beside it are neither found nor closed.
if [ -z "${QUIB_STATE_FILE_DISPLAY:-}" ]; then
  export QUIB_STATE_FILE_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$@"
fi
program="$1"
preload="$2"
close_windows="$3"
seed="$4"
patience_ms="${5:-30000}"
polls=$((patience_ms / 100))
work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" NO_AT_BRIDGE=1
export QUIB_EMU_DEVICES="8:00012345:QDM04"
export QUIB_EMU_SETTINGS="$seed"
export QUIB_EMU_LIST_IDS="24,28,58,59,144,156,157,172,173,181,187"
export QUIB_EMU_STATE="$work/state.pkts"
export QUIB_EMU_LOG="$work/calls.log"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0:detect_leaks=0"

# What the user types, and the lines the device must then hold: the name as
# its 16-byte field (the text, its end, 0xFF after it) and the contrast the
# slider shows (the seed's 50 is taken to the top, 100, then three steps down).
new_name="Gate 7"
name_line="03 47 61 74 65 20 37 00 FF FF FF FF FF FF FF FF FF"
contrast_line="7F 61"

fail() {
  echo "$1"
  echo "--- windows on the display"
  xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r w; do
    echo "$w $(xdotool getwindowname "$w" 2>/dev/null || true)"
  done
  echo "--- emulator calls (last lines)"
  tail -n 20 "$QUIB_EMU_LOG" 2>/dev/null || true
  exit 1
}

# Waits for a line of the emulator's call log.
wait_for_call() {
  for _ in $(seq 1 "$polls"); do
    if [ -f "$QUIB_EMU_LOG" ] && grep -q "$1" "$QUIB_EMU_LOG"; then return 0; fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for \"$1\""
    sleep 0.1
  done
  fail "the device never saw \"$1\""
}

# Waits for a shown window whose title matches; its id goes to $window.
window=""
wait_for_window() {
  for _ in $(seq 1 "$polls"); do
    window="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)"
    if [ -n "$window" ]; then return 0; fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for the window \"$1\""
    sleep 0.1
  done
  fail "no window \"$1\" appeared"
}

# Gives a window the keyboard (there is no window manager to do it).
focus() {
  timeout "$((patience_ms / 1000))" xdotool windowfocus --sync "$1" || fail "window $1 did not take the keyboard"
}

LD_PRELOAD="$preload" "$program" &
pid=$!

# The main window lists the device once the search has gone through every
# product id (the last is 0x0b); keys pressed now reach the filled list,
# whose first available row is selected: Return opens it.
wait_for_window '^QUIB Configurator'
wait_for_call '^enumerate [0-9a-f]*:000b'
focus "$window"
xdotool key Return

# The settings window has its link once the information queries go out (the
# last is 0x2b). Its buttons from the tree on: "Read from device", "Read from
# file", "Edit item", "Device control" ("Write to device" and "Save to file"
# stay disabled until something was read).
wait_for_window '^QDM04@00012345, '
wait_for_call '^packet 2b'
focus "$window"
xdotool key Tab Tab Tab Tab space

# "Device control" shows the name (selected) and the contrast it fetched.
wait_for_window '^Device Control$'
focus "$window"
xdotool key ctrl+a
xdotool type --delay 20 "$new_name"
# Name field, slider, "Reboot device", "Factory reset", "Set password", "OK".
xdotool key Tab End Left Left Left Tab Tab Tab Tab space
wait_for_call '^write 03'
wait_for_call '^write 7f'

# Every window closed the ordinary way (as a window manager's close button
# does): the program ends and the emulator writes its state.
ended=0
for _ in $(seq 1 "$polls"); do
  "$close_windows" || true
  sleep 0.1
  if ! kill -0 "$pid" 2>/dev/null; then ended=1; break; fi
done
[ "$ended" = 1 ] || fail "the program did not end when its windows were closed"
wait "$pid" || true
pid=""
[ -s "$QUIB_EMU_STATE" ] || { echo "the state file is empty"; exit 1; }
normalise() { sed 's/#.*//' | tr 'a-f' 'A-F' | tr -s ' \t' ' ' | sed 's/^ //; s/ $//' | grep -v '^$' | sort -u; }
expected() { grep -v -i -E '^ *(03|7F) ' "$seed"; echo "$name_line"; echo "$contrast_line"; }
if ! diff <(expected | normalise) <(normalise <"$QUIB_EMU_STATE") >"$work/diff"; then
  echo "the state file is not the seed with the new name and contrast:"; head -20 "$work/diff"; exit 1
fi
echo "1 passed, 0 failed"
