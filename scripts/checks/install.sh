#!/usr/bin/env bash
# Installs the normal build into a scratch prefix and builds and runs the consumer example against it,
# as another project would use the package.
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
cmake --install build --prefix "$prefix" >/dev/null
cmake -S examples/consumer -B "$work" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work" >/dev/null
LD_LIBRARY_PATH="$prefix/lib" "$work/vemla-consumer"
echo "install: the consumer example built against the installed tree and ran"
