#!/usr/bin/env bash
# Installs what is missing, builds quib_configure and starts it:
#   scripts/run.sh [file.quib]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIB_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" --target quib_configure quib_emulator_preload
exec "$root/build/quib_configure" "$@"
