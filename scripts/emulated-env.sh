# Sourced by scripts/run-emulated.sh and by the end-to-end tests that start
# the program as it does: the emulator's devices and their settings.
#   emulated_environment ROOT [MODEL]
# MODEL (qdm01, qdm03, qdm04, qdm04_92, qdm04_93 or qdm05_94) makes one
# emulated device of that model; without it the devices come from
# QUIB_EMU_DEVICES, by default a qdm04 without password and a qdm04_93 whose
# password is "1234". Unless QUIB_EMU_SETTINGS names the settings, each device
# is seeded with its own model's test settings (tests/data/fixtures; a
# product id of no model: qdm04's). Returns 0 when MODEL named a model.
emulated_environment() {
  local root="$1" device="" lists="" settings="" entry devices
  # Product id and list settings of each model.
  case "${2:-}" in
    qdm01)    device="4:00000401:GUARDSMAN"; lists="24,28,58,59,144" ;;
    qdm03)    device="7:00000703:QDM03";    lists="24,28,58,59,144,156,157,173" ;;
    qdm04)    device="8:00000804:QDM04";    lists="24,28,58,59,144,156,157,172,173,181,187" ;;
    qdm04_92) device="9:00000992:QDM04_92"; lists="24,28,58,59,144,156,157,172,173,187" ;;
    qdm04_93) device="10:00001093:QDM04_93"; lists="24,28,58,59,144,156,157,172,173,181,187" ;;
    qdm05_94) device="11:00001194:QDM05_94"; lists="24,28,58,59,144,156,157,172,173,187" ;;
    *) device="" ;;
  esac
  if [ -n "$device" ]; then
    export QUIB_EMU_DEVICES="$device"
    export QUIB_EMU_LIST_IDS="$lists"
  fi
  export QUIB_EMU_DEVICES="${QUIB_EMU_DEVICES:-8:00012345:QDM04,10:00054321:QDM04_93:1234}"
  # The test settings of each device's model, in the order of the devices.
  fixture_of() {
    case "$1" in
      4) echo qdm01 ;; 7) echo qdm03 ;; 9) echo qdm04_92 ;; 10) echo qdm04_93 ;; 11) echo qdm05_94 ;; *) echo qdm04 ;;
    esac
  }
  if [ -z "${QUIB_EMU_SETTINGS:-}" ]; then
    settings=""
    IFS=',' read -r -a devices <<<"$QUIB_EMU_DEVICES"
    for entry in "${devices[@]}"; do
      settings="${settings:+$settings,}$root/tests/data/fixtures/$(fixture_of "${entry%%:*}").pkts"
    done
    export QUIB_EMU_SETTINGS="$settings"
  fi
  export QUIB_EMU_LIST_IDS="${QUIB_EMU_LIST_IDS:-24,28,58,59,144,156,157,172,173,181,187}"
  [ -n "$device" ]
}
