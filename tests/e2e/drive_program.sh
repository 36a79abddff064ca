# Sourced by the scripts that work the real program under Xvfb with the
# emulator preloaded: a work folder, the emulator's environment, and steps
# that each wait for their event (a window title, a line of the emulator's
# call log), at most PATIENCE_MS; nothing depends on how fast the machine is.
#   drive_program PROGRAM PRELOAD_LIBRARY PATIENCE_MS
# Before sourcing, the script re-runs itself on an X display of its own
# (see state_file.sh), so that the windows of tests running beside it are
# neither found nor closed.
program="$1"
preload="$2"
patience_ms="${3:-30000}"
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
export QUIB_EMU_LIST_IDS="24,28,58,59,144,156,157,172,173,181,187"
export QUIB_EMU_STATE="$work/state.pkts"
export QUIB_EMU_LOG="$work/calls.log"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0:detect_leaks=0"

fail() {
  echo "$1"
  echo "--- the program's error output (last lines)"
  tail -n 20 "$work/stderr" 2>/dev/null || true
  echo "--- windows on the display"
  search_windows --name '.' | while read -r w; do
    echo "$w $(xdotool getwindowname "$w" 2>/dev/null || true)"
  done
  echo "--- emulator calls (last lines)"
  tail -n 20 "$QUIB_EMU_LOG" 2>/dev/null || true
  exit 1
}

# The program's error output goes to $work/stderr, kept across starts.
start_program() {
  LD_PRELOAD="$preload" "$program" "$@" 2>>"$work/stderr" &
  pid=$!
}

# A toolkit critical (a widget used after it went) fails the run.
check_toolkit_output() {
  if grep -q -E -- '-CRITICAL \*\*' "$work/stderr" 2>/dev/null; then
    fail "the toolkit reported criticals: $(grep -c -E -- '-CRITICAL \*\*' "$work/stderr")"
  fi
}

# Lines of the emulator's call log that match.
calls() { if [ -f "$QUIB_EMU_LOG" ]; then grep -c "$1" "$QUIB_EMU_LOG" || true; else echo 0; fi; }

# Waits until the call log holds at least COUNT (default 1) lines that match.
wait_for_call() {
  for _ in $(seq 1 "$polls"); do
    if [ "$(calls "$1")" -ge "${2:-1}" ]; then return 0; fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for \"$1\""
    sleep 0.1
  done
  fail "the device never saw \"$1\" (${2:-1} times)"
}

# The shown windows that match xdotool's search options. A window that goes
# while the search runs stops it with an X error, after only part of the
# windows: such a search is done again.
search_windows() {
  local out=""
  for _ in $(seq 1 50); do
    out="$(xdotool search --onlyvisible "$@" 2>"$work/search.err" || true)"
    grep -q 'X Error' "$work/search.err" || break
  done
  [ -z "$out" ] || echo "$out"
}

# Waits for a shown window whose title matches; its id goes to $window.
window=""
wait_for_window() {
  for _ in $(seq 1 "$polls"); do
    window="$(search_windows --name "$1" | head -n 1)"
    if [ -n "$window" ]; then return 0; fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for the window \"$1\""
    sleep 0.1
  done
  fail "no window \"$1\" appeared"
}

# Waits until no shown window's title matches.
wait_for_no_window() {
  for _ in $(seq 1 "$polls"); do
    if [ -z "$(search_windows --name "$1")" ]; then return 0; fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended while the window \"$1\" was still shown"
    sleep 0.1
  done
  fail "the window \"$1\" stayed"
}

# The program's shown windows. A search that finds nothing says so with its
# exit status: that is none shown, not a failure.
window_ids() { search_windows --pid "$pid"; }
shown() { window_ids | wc -l; }
names() { window_ids | while read -r w; do xdotool getwindowname "$w" 2>/dev/null || true; done; }

# The number of the program's shown windows once it has settled: the same
# count twice in a row, windows still coming; 0 when none is shown.
settled_count() {
  local count=0 again
  for _ in $(seq 1 "$polls"); do
    again="$(shown)"
    [ "$again" -gt 0 ] && [ "$again" -eq "$count" ] && break
    count="$again"
    sleep 0.1
  done
  echo "$count"
}

# Waits until exactly COUNT windows of the program are shown; more than
# COUNT + 1 (a box over the reading window) fails at once.
wait_for_shown() {
  local n
  for _ in $(seq 1 "$polls"); do
    n="$(shown)"
    [ "$n" -gt $(( $1 + 1 )) ] && fail "a message box was shown: $(names | tr '\n' '|')"
    [ "$n" -eq "$1" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended during the read"
    sleep 0.1
  done
  fail "the reading window stayed: $(names | tr '\n' '|')"
}

# Gives a window the keyboard (there is no window manager to do it).
focus() {
  timeout "$((patience_ms / 1000))" xdotool windowfocus --sync "$1" || fail "window $1 did not take the keyboard"
}

# The main window lists the device once the search has gone through every
# product id (the last is 0x0b); keys pressed now reach the filled list,
# whose first available row is selected: Return opens it. The settings
# window has its link once the information queries go out (the last is 0x2b).
open_first_device() {
  wait_for_window '^QUIB Configurator'
  wait_for_call '^enumerate [0-9a-f]*:000b'
  focus "$window"
  xdotool key Return
  wait_for_window "$1"
  wait_for_call '^packet 2b'
}

# Every window closed the ordinary way (as a window manager's close button
# does): the program ends and the emulator writes its state.
close_program() {
  local ended=0
  for _ in $(seq 1 "$polls"); do
    "$1" || true
    sleep 0.1
    if ! kill -0 "$pid" 2>/dev/null; then ended=1; break; fi
  done
  [ "$ended" = 1 ] || fail "the program did not end when its windows were closed"
  wait "$pid" || true
  pid=""
  check_toolkit_output
}

# Sends a command to the emulator's control FIFO (QUIB_EMU_CONTROL) and waits
# until the emulator has done it to the device of serial SERIAL, COUNT times
# in all.
control() {  # COMMAND COUNT SERIAL
  echo "$1" >"$QUIB_EMU_CONTROL"
  wait_for_call "^${1%% *} $3\$" "$2"
}

# Unplugs the device DEVICE (its serial or place) and plugs it back at once:
# both commands written to the control FIFO together, as a device pulled out
# and put back in quick succession. Waits until the emulator has plugged the
# device of serial SERIAL back, COUNT times in all.
quick_replug() {  # DEVICE COUNT SERIAL
  printf 'unplug %s\nplug %s\n' "$1" "$1" >"$QUIB_EMU_CONTROL"
  wait_for_call "^plug $3\$" "$2"
}

# A packet file as sorted, upper-case lines without comments.
normalise() { sed 's/#.*//' | tr 'a-f' 'A-F' | tr -s ' \t' ' ' | sed 's/^ //; s/ $//' | grep -v '^$' | sort -u; }
