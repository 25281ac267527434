#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the programs need.
# Runs apt-get only when something is missing; uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev libqt6svg6 adwaita-icon-theme
  libglpk-dev glpk-utils coinor-cbc
  poppler-utils locales-all xvfb xauth
  qt6-charts-dev libqt6charts6 libqt6opengl6-dev
  libgdal-dev gdal-bin
  libroutino-dev routino routino-common
  libcpp-httplib-dev nlohmann-json3-dev
  parallel python3 xdg-utils
  jq openbox xdotool imagemagick
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
