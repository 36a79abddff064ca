#!/usr/bin/env bash
# Starts the real program with an emulated qdm03, reads its settings, changes
# one through its prompt (a toolkit list), then closes the settings window the
# ordinary way and answers "Yes" to "There are some changes in current data,
# quit anyway?". The window must go, the program must end when its last
# window is closed, and the toolkit must report no critical on the way
# (drive_program.sh checks the program's error output).
#   close_with_changes.sh PROGRAM PRELOAD_LIBRARY CLOSE_WINDOWS SOURCE_DIR PATIENCE_MS
# Each step waits for its event, at most PATIENCE_MS.
set -euo pipefail
source "$(dirname "$0")/own_display.sh" QUIB_CLOSE_DISPLAY "$@"
close_windows="$3"
source_dir="$4"
source "$(dirname "$0")/drive_program.sh" "$1" "$2" "${5:-30000}"
source "$source_dir/scripts/emulated-env.sh"
unset QUIB_EMU_DEVICES QUIB_EMU_LIST_IDS QUIB_EMU_SETTINGS
emulated_environment "$source_dir" qdm03
trap 'echo "stopped at line $LINENO: $BASH_COMMAND"' ERR

start_program
open_first_device '^QDM03@00000703, '
settings="$window"
# The windows shown before the read (the list and the settings window).
before="$(settled_count)"

# "Read from device", the first button after the tree; the read ends when
# its window goes.
focus "$settings"
xdotool key Tab space
wait_for_call '^packet 03' 138
wait_for_shown "$before"

# The tree's root, then General Settings, then "OSM message tone", whose
# prompt lists the tones; the second one is taken.
xdotool mousemove --window "$settings" 60 15 click 1
xdotool key Right Down Right Down Down Down Return
wait_for_window '^OSM message tone$'
focus "$window"
xdotool key Down Down Return
wait_for_no_window '^OSM message tone$'

# Closed as a window manager's close button does: the question comes, and
# its default button is "Yes".
"$close_windows" || true
wait_for_window '^Notice!$'
focus "$window"
xdotool key Return
wait_for_no_window '^QDM03@00000703, '

close_program "$close_windows"
echo "1 passed, 0 failed"
