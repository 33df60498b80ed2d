#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the app and the tests need. Does nothing when all are present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libmpg123-dev libcairo2-dev libpng-dev libcurl4-openssl-dev
  libpugixml-dev libturbojpeg0-dev libjpeg-dev libjpeg-turbo-progs
  libgtest-dev libgmock-dev libbenchmark-dev
  festival festvox-us-slt-hts sox libsox-fmt-all lame mpg123 fonts-dejavu-core
  libpocketsphinx-dev libsphinxbase-dev pocketsphinx-en-us
  xvfb xauth xdotool imagemagick libx11-dev python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
