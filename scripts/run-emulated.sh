#!/usr/bin/env bash
# Like run.sh, but with the device emulator preloaded in place of hidapi, so
# the whole flow can be tried without a device:
#   scripts/run-emulated.sh [MODEL] [file.quib]
# MODEL (qdm01, qdm03, qdm04, qdm04_92, qdm04_93 or qdm05_94) lists one
# emulated device of that model, seeded with that model's test settings.
# Without it the emulated devices come from QUIB_EMU_DEVICES
# (pid:serial[:name[:password]], comma separated); by default a qdm04 without
# password and a qdm04_93 whose password is "1234", seeded with a few settings.
# The emulator's faults, seed and unplug control (QUIB_EMU_DROP, _CORRUPT,
# _ACK_DROP, _ACK_CORRUPT, _SEED, _CONTROL) pass through; see the README.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIB_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" --target quib_configure quib_emulator_preload
# Product id and list settings of each model.
model="qdm04"
case "${1:-}" in
  qdm01)    model="$1"; device="4:00000401:GUARDSMAN"; lists="24,28,58,59,144" ;;
  qdm03)    model="$1"; device="7:00000703:QDM03";    lists="24,28,58,59,144,156,157,173" ;;
  qdm04)    model="$1"; device="8:00000804:QDM04";    lists="24,28,58,59,144,156,157,172,173,181,187" ;;
  qdm04_92) model="$1"; device="9:00000992:QDM04_92"; lists="24,28,58,59,144,156,157,172,173,187" ;;
  qdm04_93) model="$1"; device="10:00001093:QDM04_93"; lists="24,28,58,59,144,156,157,172,173,181,187" ;;
  qdm05_94) model="$1"; device="11:00001194:QDM05_94"; lists="24,28,58,59,144,156,157,172,173,187" ;;
  *) device="" ;;
esac
if [ -n "$device" ]; then
  shift
  export QUIB_EMU_DEVICES="$device"
  export QUIB_EMU_LIST_IDS="$lists"
fi
export QUIB_EMU_DEVICES="${QUIB_EMU_DEVICES:-8:00012345:QDM04,10:00054321:QDM04_93:1234}"
fixture="$root/tests/data/fixtures/$model.pkts"
if [ -z "${QUIB_EMU_SETTINGS:-}" ] && [ -f "$fixture" ]; then export QUIB_EMU_SETTINGS="$fixture"; fi
export QUIB_EMU_LIST_IDS="${QUIB_EMU_LIST_IDS:-24,28,58,59,144,156,157,172,173,181,187}"
LD_PRELOAD="$root/build/tools/emulator/libquib_emulator_preload.so" exec "$root/build/quib_configure" "$@"
