#!/usr/bin/env bash
# Like run.sh, but with the device emulator preloaded in place of hidapi, so
# the whole flow can be tried without a device:
#   scripts/run-emulated.sh [file.quib]
# The emulated devices come from QUIB_EMU_DEVICES (pid:serial[:name[:password]],
# comma separated); by default a qdm04 without password and a qdm04_93 whose
# password is "1234", seeded with a few settings.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIB_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" --target quib_configure quib_emulator_preload
export QUIB_EMU_DEVICES="${QUIB_EMU_DEVICES:-8:00012345:QDM04,10:00054321:QDM04_93:1234}"
fixture="$root/tests/data/fixtures/qdm04.pkts"
if [ -z "${QUIB_EMU_SETTINGS:-}" ] && [ -f "$fixture" ]; then export QUIB_EMU_SETTINGS="$fixture"; fi
export QUIB_EMU_LIST_IDS="${QUIB_EMU_LIST_IDS:-24,28,58,59,144,156,157,172,173,181,187}"
LD_PRELOAD="$root/build/tools/emulator/libquib_emulator_preload.so" exec "$root/build/quib_configure" "$@"
