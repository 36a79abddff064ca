#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need
# (only what is missing). Run as root, or with sudo available. Packaging and
# its checks (scripts/package.sh, the "install" tests) need the second group.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
  libwxgtk3.2-dev wx3.2-i18n libhidapi-dev libtinyxml-dev libudev-dev libglib2.0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool gettext fonts-dejavu-core locales
  librsvg2-bin dpkg-dev file fakeroot
  desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
  groff-base man-db lintian)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends --no-upgrade "${missing[@]}"
