#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the demo need, where they are missing:
# `make` beside Ninja, since a plain `cmake -S . -B rel` uses CMake's default generator, and dpkg-dev
# and pkgconf for the Debian package and the pkg-config file that the install check tries.
set -euo pipefail
need=(cmake make ninja-build g++ clang libgtest-dev libgmock-dev googletest libbenchmark-dev clang-format
      qt6-base-dev libgl-dev xvfb binutils-mingw-w64-x86-64 imagemagick file libclang-rt-14-dev
      dpkg-dev pkgconf zlib1g-dev)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
