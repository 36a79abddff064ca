#!/usr/bin/env bash
# Runs the real program under Xvfb with the emulator preloaded, and unplugs
# and plugs back its device through the emulator's control FIFO while the
# program runs. The program must hear of it through its own udev monitor:
# the device list is searched again when the device goes and when it comes
# back; in the device's settings window the lost device brings up the wait
# window, and the device plugged back is opened again, asked for its
# information, and the wait window goes. The emulator prints the seed it
# was given.
#   hot_plug.sh PROGRAM PRELOAD_LIBRARY CLOSE_WINDOWS SEED PATIENCE_MS
set -euo pipefail
source "$(dirname "$0")/own_display.sh" QUIB_HOT_PLUG_DISPLAY "$@"
close_windows="$3"
source "$(dirname "$0")/drive_program.sh" "$1" "$2" "${5:-30000}"
export QUIB_EMU_SETTINGS="$4"
export QUIB_EMU_CONTROL="$work/control"
export QUIB_EMU_SEED=4711

start_program
wait_for_window '^QUIB Configurator'
wait_for_call '^enumerate [0-9a-f]*:000b'
grep -q '^quib emulator: QUIB_EMU_SEED=4711$' "$work/stderr" || fail "the emulator did not print its seed"
[ -p "$QUIB_EMU_CONTROL" ] || fail "the emulator made no control FIFO"

# The device list hears of the device going and coming.
control "unplug 1" 1 00012345
wait_for_call '^enumerate 04d8:0008 -> 0'
control "plug 1" 1 00012345
wait_for_call '^enumerate 04d8:0008 -> 1' 2

# The settings window on the device: unplugged, it waits; plugged back, it
# opens the device again and asks for its information.
open_first_device '^QDM04@00012345, '
opens="$(calls '^open 04d8:0008 -> 1')"
queries="$(calls '^packet 2b')"
control "unplug 00012345" 2 00012345
wait_for_window '^Waiting for device'
control "plug 00012345" 2 00012345
wait_for_call '^open 04d8:0008 -> 1' $((opens + 1))
wait_for_call '^packet 2b' $((queries + 1))
wait_for_no_window '^Waiting for device'

close_program "$close_windows"
echo "1 passed, 0 failed"
