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
# The windows of tests running beside it are neither found nor closed.
source "$(dirname "$0")/own_display.sh" QUIB_STATE_FILE_DISPLAY "$@"
close_windows="$3"
seed="$4"
source "$(dirname "$0")/drive_program.sh" "$1" "$2" "${5:-30000}"
export QUIB_EMU_SETTINGS="$seed"

# What the user types, and the lines the device must then hold: the name as
# its 16-byte field (the text, its end, 0xFF after it) and the contrast the
# slider shows (the seed's 50 is taken to the top, 100, then three steps down).
new_name="Gate 7"
name_line="03 47 61 74 65 20 37 00 FF FF FF FF FF FF FF FF FF"
contrast_line="7F 61"

start_program
open_first_device '^QDM04@00012345, '

# The settings window's buttons from the tree on: "Read from device", "Read
# from file", "Edit item", "Device control" ("Write to device" and "Save to
# file" stay disabled until something was read).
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

close_program "$close_windows"
[ -s "$QUIB_EMU_STATE" ] || { echo "the state file is empty"; exit 1; }
expected() { grep -v -i -E '^ *(03|7F) ' "$seed"; echo "$name_line"; echo "$contrast_line"; }
if ! diff <(expected | normalise) <(normalise <"$QUIB_EMU_STATE") >"$work/diff"; then
  echo "the state file is not the seed with the new name and contrast:"; head -20 "$work/diff"; exit 1
fi
echo "1 passed, 0 failed"
