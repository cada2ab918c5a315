#!/usr/bin/env bash
# Installs what is missing, builds, and opens the configurator. Without a display it compiles and
# inspects the example configuration with the command-line tool instead.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
build=${RV318_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRV318_BUILD_TESTS=OFF -DRV318_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target rv318-configurator rv318 Ethernet_Update
bin="$build/bin"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the configurator's windows need a desktop (X11 or Wayland)."
  echo "Doing its main job headless instead: compiling the example configuration with rv318."
  exec ./scripts/headless-demo.sh "$bin" "$bin"
fi
exec "$bin/rv318-configurator" "$@"
