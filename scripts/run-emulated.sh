#!/usr/bin/env bash
# Like run.sh, but with the device emulator preloaded in place of hidapi, so
# the whole flow can be tried without a device:
#   scripts/run-emulated.sh [MODEL] [file.quib]
# MODEL (qdm01, qdm03, qdm04, qdm04_92, qdm04_93 or qdm05_94) lists one
# emulated device of that model, seeded with that model's test settings.
# Without it the emulated devices come from QUIB_EMU_DEVICES
# (pid:serial[:name[:password]], comma separated); by default a qdm04 without
# password and a qdm04_93 whose password is "1234". Unless QUIB_EMU_SETTINGS
# names the settings, each device is seeded with its own model's test
# settings (a product id of no model: qdm04's).
# The emulator's faults, seed and unplug control (QUIB_EMU_DROP, _CORRUPT,
# _ACK_DROP, _ACK_CORRUPT, _SEED, _CONTROL) pass through; see the README.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIB_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" --target quib_configure quib_emulator_preload
# The emulated devices and their settings (scripts/emulated-env.sh).
source "$root/scripts/emulated-env.sh"
if emulated_environment "$root" "${1:-}"; then shift; fi
LD_PRELOAD="$root/build/tools/emulator/libquib_emulator_preload.so" exec "$root/build/quib_configure" "$@"
