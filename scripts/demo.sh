#!/usr/bin/env bash
# Builds and runs the demo. Every argument goes to vemla-demo unchanged (a form file, --list,
# --screenshot FILE --after MS); nothing given is ever written over. Without a display, and without
# --screenshot, vemla-demo renders the window to build/demo-<form>.png itself and says where.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x build/bin/vemla-demo ]; then
  echo "demo.sh: build/bin/vemla-demo was not built (it needs Qt 6 Widgets, which CMake did not find)" >&2
  exit 1
fi
exec build/bin/vemla-demo "$@"
