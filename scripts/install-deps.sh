#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the fuzz targets need.
# Safe to run again: only missing packages are installed.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config clang libclang-rt-dev
  # libraries
  libmotif-dev libxt-dev libx11-dev libxmu-dev libxbae-dev libglw1-mesa-dev libgl-dev
  libglu1-mesa-dev libfreetype-dev libmagickcore-6.q16-dev libtiff-dev fonts-liberation
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev rapidjson-dev xvfb xauth libxtst-dev libxfixes-dev xfonts-base
  locales
  # the X core Helvetica fonts the GL text of the X-font path is drawn with
  xfonts-75dpi
  # ImageMagick's own converter makes and checks the image files of the image tests
  imagemagick
  # scripts/screenshot.sh finds and captures the main window
  x11-utils x11-apps
  # the main window is tested under real window managers: one with a task bar, one without
  icewm openbox
  # the package: icons drawn from their SVG, dependencies found by dpkg-shlibdeps, and the checks
  # of the unpacked package (lintian, manual pages, desktop entry, icon sizes)
  librsvg2-bin dpkg-dev lintian man-db groff-base desktop-file-utils file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
