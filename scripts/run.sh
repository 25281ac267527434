#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job on a bundled example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
if [ -x build/src/ui/rovan ] && [ -f examples/planar.rovan ] && [ -z "${ROVAN_BATCH:-}" ]; then
  exec build/src/ui/rovan examples/planar.rovan
fi
if [ -f examples/planar.rovan ]; then
  exec build/rovan-cli examples/planar.rovan --run evaluate --run nearest-neighbor --stats
fi
exec build/rovan-cli --random 50:7 --norm euclidean --run nearest-neighbor --stats
