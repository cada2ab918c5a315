#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
build=${RV318_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRV318_BUILD_TESTS=ON -DRV318_BUILD_BENCH=ON -DRV318_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
# The three programs once more as a release build (-O3), in a folder of their own: a warning
# that only the optimiser raises, or a release-only build fault, stops the run here.
cmake -S . -B "$build-release" -DCMAKE_BUILD_TYPE=Release -DRV318_BUILD_TESTS=OFF -DRV318_BUILD_BENCH=OFF -DRV318_WERROR=ON >/dev/null
cmake --build "$build-release" -j"$(nproc)" --target rv318-configurator rv318 Ethernet_Update
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --no-tests=error -j"$(nproc)"
