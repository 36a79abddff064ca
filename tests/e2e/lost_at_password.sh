#!/usr/bin/env bash
# The real program and a device that asks for its password: "Read from
# device" brings up the password prompt, and the device is unplugged
# through the emulator's control FIFO while the prompt is open. The prompt
# gives way to the wait window at once, with nothing typed: no password and
# no read request go out; once the device is plugged back one box
# ("Error!") says that the read did not start, and nothing starts on its own.
#   lost_at_password.sh PROGRAM PRELOAD_LIBRARY CLOSE_WINDOWS SETTINGS PATIENCE_MS
set -euo pipefail
source "$(dirname "$0")/own_display.sh" QUIB_LOST_AT_PASSWORD_DISPLAY "$@"
close_windows="$3"
source "$(dirname "$0")/drive_program.sh" "$1" "$2" "${5:-30000}"
export QUIB_EMU_DEVICES="10:00054321:QDM04_93:1234"
export QUIB_EMU_SETTINGS="$4"
export QUIB_EMU_CONTROL="$work/control"

start_program
open_first_device '^QDM04_93@00054321, '
settings="$window"
# "Read from device", the first button after the tree: the access request
# ("packet 2c") is answered with the wish for the password.
access="$(calls '^packet 2c')"
queries="$(calls '^packet 2b')"
focus "$settings"
xdotool key Tab space
wait_for_window '^Enter password$'
[ "$(calls '^packet 2c')" -eq $((access + 1)) ] || fail "the access request did not go out once"

control "unplug 1" 1 00054321
wait_for_window '^Waiting for device'
wait_for_no_window '^Enter password$'
[ -z "$(search_windows --name '^Error!$')" ] || fail "a box was shown while the device was away"

control "plug 1" 1 00054321
wait_for_window '^Error!$'
box="$window"
wait_for_no_window '^Waiting for device'
# The device plugged back is asked for its information again.
wait_for_call '^packet 2b' $((queries + 1))
focus "$box"
xdotool key Return
wait_for_no_window '^Error!$'
# Once: nothing more is said, and nothing goes to the device but its
# information queries.
for _ in $(seq 1 10); do
  [ -z "$(search_windows --name '^Error!$')" ] || fail "the box came again"
  sleep 0.1
done
[ "$(calls '^packet 2c')" -eq $((access + 1)) ] || fail "a password or access request went out after the loss"
[ "$(calls '^packet 03')" -eq 0 ] || fail "a read began"

close_program "$close_windows"
echo "1 passed, 0 failed"
