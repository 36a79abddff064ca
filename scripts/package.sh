#!/usr/bin/env bash
# Makes the Debian package quib-configure_<version>_<arch>.deb:
#   scripts/package.sh [OUTPUT_FOLDER]
# Installs what is missing, builds the installed programs in Release with
# Debian's hardening flags (in build-package/, or QUIB_PACKAGE_BUILD_DIR) and
# calls CPack's DEB generator; the package lands in OUTPUT_FOLDER (default:
# the working directory) and its path is the last line printed.
# QUIB_VENDOR_ID=0xNNNN packages for another vendor id.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUIB_PACKAGE_BUILD_DIR:-$root/build-package}"
out="$(mkdir -p "${1:-.}" && cd "${1:-.}" && pwd)"
bash "$root/scripts/install-deps.sh"

# Debian's hardening, all of it (bindnow too).
flags() { (cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQUIB_BUILD_TESTS=OFF -DQUIB_VENDOR_ID="${QUIB_VENDOR_ID:-0x04D8}" "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
# What the package installs: the programs, their catalogues and data files.
cmake --build "$build" --target quib_installed
rm -f "$build"/package/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/package/*.deb)"
cp "$deb" "$out/"
echo "$out/$(basename "$deb")"
