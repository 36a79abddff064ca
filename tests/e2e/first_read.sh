#!/usr/bin/env bash
# Starts the real program with the emulated devices of scripts/run-emulated.sh
# (the same environment, from scripts/emulated-env.sh): the default devices,
# then one device of each model. Each device is opened from the list (with
# its password where it has one) and read with "Read from device"; the read
# must end after its first pass (138 requests) with no message box, during
# the read or after it.
#   first_read.sh PROGRAM PRELOAD_LIBRARY CLOSE_WINDOWS SOURCE_DIR PATIENCE_MS [CONFIG...]
# CONFIG is "default:ROW" (row ROW of the default devices) or a model name;
# all of them without it. Each step waits for its event, at most PATIENCE_MS.
set -euo pipefail
source "$(dirname "$0")/own_display.sh" QUIB_FIRST_READ_DISPLAY "$@"
close_windows="$3"
source_dir="$4"
source "$(dirname "$0")/drive_program.sh" "$1" "$2" "${5:-30000}"
shift 5
configs=("$@")
[ "${#configs[@]}" -gt 0 ] || configs=(default:1 default:2 qdm01 qdm03 qdm04 qdm04_92 qdm04_93 qdm05_94)
source "$source_dir/scripts/emulated-env.sh"
# The environment each run starts from: drive_program.sh's, less its devices.
base_env() { unset QUIB_EMU_DEVICES QUIB_EMU_LIST_IDS QUIB_EMU_SETTINGS; rm -f "$QUIB_EMU_LOG"; }

# A step that fails on its own (not through fail) says where.
trap 'echo "stopped at line $LINENO: $BASH_COMMAND"' ERR

read_device() {  # CONFIG ROW
  base_env
  if [ "${1%%:*}" = default ]; then emulated_environment "$source_dir" || true; else emulated_environment "$source_dir" "$1"; fi
  local row="$2" entry serial name password
  IFS=',' read -r -a entries <<<"$QUIB_EMU_DEVICES"
  entry="${entries[$((row - 1))]}"
  IFS=':' read -r _ serial name password <<<"$entry"
  echo "--- $1: ${name}@${serial}"
  start_program
  wait_for_window '^QUIB Configurator'
  wait_for_call '^enumerate [0-9a-f]*:000b'
  focus "$window"
  for _ in $(seq 2 "$row"); do xdotool key Down; done
  xdotool key Return
  wait_for_window "^${name}@${serial}, "
  local settings="$window"
  wait_for_call '^packet 2b'
  local before requests
  # The windows shown before the read: at least the settings window.
  before="$(settled_count)"
  [ "$before" -gt 0 ] || fail "the settings window is not shown"
  # Requests before the read (qdm01's window asks for the device's name).
  requests="$(calls '^packet 03')"
  # "Read from device", the first button after the tree; the device asks
  # for its password first where it has one.
  focus "$settings"
  xdotool key Tab space
  if [ -n "$password" ]; then
    wait_for_window '^Enter password$'
    focus "$window"
    xdotool type --delay 20 "$password"
    xdotool key Return
  fi
  wait_for_call '^packet 03' $((requests + 138))
  # The reading window goes and no box follows it: the windows shown before
  # the read are left, and stay the only ones.
  wait_for_shown "$before"
  for _ in $(seq 1 10); do
    [ "$(shown)" -eq "$before" ] || fail "a window was shown after the read: $(names | tr '\n' '|')"
    sleep 0.1
  done
  requests=$(( $(calls '^packet 03') - requests ))
  [ "$requests" -eq 138 ] || fail "the read asked $requests times, not 138"
  close_program "$close_windows"
}

for config in "${configs[@]}"; do
  case "$config" in
    default:*) read_device default "${config#default:}" ;;
    *) read_device "$config" 1 ;;
  esac
done
echo "${#configs[@]} passed, 0 failed"
