#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need.
# Does nothing when all of them are already present.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libglx-dev
  libsdl2-dev libsdl2-mixer-dev
  # zlib: the goods picture walk inflates a PNG's image data to find where it ends
  zlib1g-dev
  libx11-dev libxi-dev
  # tests: the player's input sent through the X server (XTest), the pointer it shows (XFixes)
  libxtst-dev libxfixes-dev
  # the font configuration, read ahead at start
  libfontconfig-dev
  # the advertisement panes' browser engine
  qt6-webengine-dev
  # tests: GoogleTest, the decoding benchmark, the GIF reader's fuzz target (clang, libFuzzer)
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  # Chinese text on screen and in the picture generator
  fonts-wqy-zenhei fontconfig
  # the X11 lobby-link test and the demo (Xvfb, xdpyinfo), GIFs made at test time and the
  # demo's screenshot (ImageMagick), a real SOCKS5 proxy with user name and password
  xvfb x11-utils imagemagick
  # tests: the window manager of the on-desktop tests, which moves, stacks and owns windows
  openbox
  microsocks
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
