#!/usr/bin/env bash
# The real program and a device unplugged and plugged back at once through the
# emulator's control FIFO ("unplug" and "plug" written together), as a device
# pulled out and put back in quick succession: the handle the program opened
# before fails, and the program must see the loss although the device was
# back before it called again.
# - At rest in the settings window: the program opens the device anew and asks
#   for its information again; no box.
# - With the password prompt of "Read from device" open: the prompt gives way
#   once the program has seen the loss, no password is sent, no read begins,
#   and one box ("Error!") says that the read did not start.
#   quick_replug.sh PROGRAM PRELOAD_LIBRARY CLOSE_WINDOWS SETTINGS PATIENCE_MS
set -euo pipefail
source "$(dirname "$0")/own_display.sh" QUIB_QUICK_REPLUG_DISPLAY "$@"
close_windows="$3"
source "$(dirname "$0")/drive_program.sh" "$1" "$2" "${5:-30000}"
export QUIB_EMU_DEVICES="10:00054321:QDM04_93:1234"
export QUIB_EMU_SETTINGS="$4"
export QUIB_EMU_CONTROL="$work/control"

# No box ("Error!" or "Notice!") for a while.
no_box() {
  for _ in $(seq 1 10); do
    [ -z "$(search_windows --name '^(Error|Notice)!$')" ] || fail "$1"
    sleep 0.1
  done
}

start_program
open_first_device '^QDM04_93@00054321, '
settings="$window"

# At rest: the device back on a new node is opened and asked for its
# information again, from the start of the sequence.
identity="$(calls '^packet 0d')"
queries="$(calls '^packet 2b')"
quick_replug 1 1 00054321
wait_for_call '^packet 0d' $((identity + 1))
wait_for_call '^packet 2b' $((queries + 1))
no_box "a box was shown for a loss at rest"

# "Read from device", the first button after the tree: the access request is
# answered with the wish for the password.
access="$(calls '^packet 2c')"
queries="$(calls '^packet 2b')"
focus "$settings"
xdotool key Tab space
wait_for_window '^Enter password$'
[ "$(calls '^packet 2c')" -eq $((access + 1)) ] || fail "the access request did not go out once"

quick_replug 1 2 00054321
# The program finds the loss by itself, while the prompt is open: the prompt
# goes with nothing typed, and the device, opened anew, is asked for its
# information again.
wait_for_no_window '^Enter password$'
wait_for_call '^packet 2b' $((queries + 1))
wait_for_window '^Error!$'
box="$window"
focus "$box"
xdotool key Return
wait_for_no_window '^Error!$'
no_box "the box came again"
[ "$(calls '^packet 2c')" -eq $((access + 1)) ] || fail "a password or access request went out after the loss"
[ "$(calls '^packet 03')" -eq 0 ] || fail "a read began"

close_program "$close_windows"
echo "2 passed, 0 failed"
