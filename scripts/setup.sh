#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the suite
# needs. Safe to run again: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git mold
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev qt6-image-formats-plugins
  libgl-dev
  zlib1g-dev libfontconfig-dev fontconfig ttf-bitstream-vera fonts-dejavu-core fonts-dejavu-extra
  googletest libgtest-dev libgmock-dev
  tar gzip bzip2 binutils coreutils findutils dos2unix
  libarchive-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q "${missing[@]}"
