#!/usr/bin/env bash
# Builds and runs the demo. Without a display it renders the tour to a picture and says where it is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/bin/vemla-demo ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    out=${1:-build/demo-tour.png}
    QT_QPA_PLATFORM=offscreen build/bin/vemla-demo --screenshot "$out" --after 1500
    echo "No display: the demo's window was rendered to $out"
  else
    build/bin/vemla-demo "$@"
  fi
else
  build/bin/vemla-example "$@"
fi
