#!/usr/bin/env bash
# The configurator's main job without a display: copies the example configuration into
# WORKSPACE_DIR/PROJECTS/, compiles it into bin/bank1.bin and bin/bank2.bin with `rv318 compile`
# and decodes them with `rv318 inspect`. Exits with the first status that is not 0.
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "Usage: $0 WORKSPACE_DIR BIN_DIR" >&2
  exit 1
fi
workspace=$1
rv318=$2/rv318
source_dir=$(cd "$(dirname "$0")/.." && pwd)
conf=$workspace/PROJECTS/demo-ip

if [ ! -x "$rv318" ]; then
  echo "$rv318: not found or not executable (build first)" >&2
  exit 1
fi
mkdir -p "$conf" || exit 1
cp "$source_dir"/examples/demo-ip/*.xml "$conf"/ || exit 1

echo "== rv318 compile $conf"
"$rv318" compile "$conf" || exit $?
echo
echo "== rv318 inspect $conf"
"$rv318" inspect "$conf"
