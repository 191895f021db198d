#!/usr/bin/env bash
# Sets up, builds and runs the designer's main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# Until the bundled example can be generated, show the batch command line.
./build/bin/panelwright -help </dev/null || true
