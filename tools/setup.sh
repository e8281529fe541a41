#!/usr/bin/env bash
# Installs the Debian 12 packages that K72 needs to build, test and run.
# Skips what is present; uses sudo only when not root; waits for the apt lock.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev
  libgtest-dev libbenchmark-dev libxcb1-dev libfontconfig-dev
  libzint-dev libzbar-dev
  # fuzz targets (tests/fuzz): clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # leak check under memcheck (tests/leak/valgrind.sh)
  valgrind
  # window-manager tests (tests/wm): a private X server, openbox, real input, xprop
  xvfb openbox xdotool x11-utils
  # run
  fonts-ipafont-gothic fonts-ipafont-mincho timgm6mb-soundfont fontconfig
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
apt_opts=(-o DPkg::Lock::Timeout=900 -o Acquire::Retries=3)
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" install -y -q --no-install-recommends "${missing[@]}"
