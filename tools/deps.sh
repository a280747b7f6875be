#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with, only when some are missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libepoxy-dev libgl-dev libegl-dev
  libbullet-dev libopenal-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libfmt-dev libcli11-dev
  libstb-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth mesa-utils
  libgl1-mesa-dri libglx-mesa0 libopenal1 libsdl2-2.0-0)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
