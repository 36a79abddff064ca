#!/usr/bin/env bash
# Starts the real program and opens "File" > "Language" from the main
# window's menu with the keyboard, then closes the choice with Cancel (the
# Escape key): the choice comes and goes and nothing changes. Then German is
# chosen, and English, offered first, undoes it: the main window speaks
# English again, and "Language" is stored as English when the program ends.
# The toolkit must report no critical on the way (drive_program.sh checks
# the program's error output when it ends).
#   language.sh PROGRAM PRELOAD_LIBRARY CLOSE_WINDOWS PATIENCE_MS
# Each step waits for its event, at most PATIENCE_MS.
set -euo pipefail
source "$(dirname "$0")/own_display.sh" QUIB_LANGUAGE_DISPLAY "$@"
close_windows="$3"
source "$(dirname "$0")/drive_program.sh" "$1" "$2" "${4:-30000}"
trap 'echo "stopped at line $LINENO: $BASH_COMMAND"' ERR

start_program
wait_for_window '^QUIB Configurator'
main="$window"
wait_for_call '^enumerate [0-9a-f]*:000b'

# F10 opens the menu bar's first menu, "File": its second item is
# "Language", whose choice (TITLE) comes with the list of languages in hand.
open_language_choice() {
  focus "$main"
  xdotool key F10
  xdotool key Down Down Return
  wait_for_window "^$1\$"
  focus "$window"
}

open_language_choice Language
xdotool key Escape
wait_for_no_window '^Language$'
# Cancelled: the main window stays as it was.
[ -n "$(search_windows --name '^QUIB Configurator')" ] || fail "the main window went"

# German, the entry after English: the main window is built anew in German.
open_language_choice Language
xdotool key Down Return
wait_for_window '^QUIB-Konfigurator'
main="$window"
wait_for_no_window '^QUIB Configurator'

# English, the first entry, gives the program's own texts back.
open_language_choice Sprache
xdotool key Return
wait_for_window '^QUIB Configurator'
main="$window"
wait_for_no_window '^QUIB-Konfigurator'

close_program "$close_windows"
# wxLANGUAGE_ENGLISH in the toolkit's numbering.
grep -q -x 'Language=175' "$XDG_CONFIG_HOME/quib_configure.conf" ||
  fail "the stored language is not English: $(grep Language "$XDG_CONFIG_HOME/quib_configure.conf" 2>/dev/null || echo none)"
echo "1 passed, 0 failed"
